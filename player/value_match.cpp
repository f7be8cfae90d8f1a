/*
 * Compares two JSON values with some slack for floats, and prints JSON with shortened floats.
 * valueMatches starts near with the default tolerance; near walks both values together and hands
 * its tolerance down until an "approx" object replaces it. displayJson dumps a rounded copy, so
 * the values being compared keep their full precision.
 */
#include "player/value_match.h"

#include <cmath>
#include <cstdio>

namespace exhibit {

namespace {

constexpr double kDefaultTolerance = 1e-4;

bool asNumber(const Json& j, double& out) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "inf") { out = INFINITY; return true; }
    if (s == "-inf") { out = -INFINITY; return true; }
    if (s == "nan") { out = NAN; return true; }
  }
  return false;
}

bool near(const Json& expected, const Json& actual, double tol) {
  double e, a;
  // Two strings are taken as floats only when they are equal, so "nan" matches "nan"; with a
  // number on either side, the other may be a spelled-out float.
  if (asNumber(expected, e) && asNumber(actual, a) && (expected.is_number() || actual.is_number() || expected == actual)) {
    if (std::isnan(e) || std::isnan(a)) return std::isnan(e) && std::isnan(a);
    // inf - inf is NaN, which would fail the <= test below, so infinities are compared directly.
    if (std::isinf(e) || std::isinf(a)) return e == a;
    return std::abs(e - a) <= tol;
  }
  // Has to come before the plain object case, which would compare the keys "approx" and "tol" with
  // those of actual.
  if (expected.is_object() && expected.contains("approx")) {
    double t = expected.contains("tol") ? expected["tol"].get<double>() : kDefaultTolerance;
    return near(expected["approx"], actual, t);
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!near(expected[i], actual[i], tol)) return false;
    return true;
  }
  if (expected.is_object()) {
    if (!actual.is_object() || actual.size() != expected.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !near(it.value(), actual[it.key()], tol)) return false;
    return true;
  }
  return expected == actual;
}

}  // namespace

bool valueMatches(const Json& expected, const Json& actual) { return near(expected, actual, kDefaultTolerance); }

namespace {
Json rounded(const Json& value) {
  if (value.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value.get<double>());
    // "inf" and "nan" are not JSON, so their parse is discarded and the value is kept as it was.
    // 2.0 prints as "2" and comes back as an integer.
    return Json::parse(text, nullptr, false).is_discarded() ? value : Json::parse(text);
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& e : value) out.push_back(rounded(e));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = rounded(it.value());
    return out;
  }
  return value;
}
}  // namespace

std::string displayJson(const Json& value) { return rounded(value).dump(); }

}  // namespace exhibit
