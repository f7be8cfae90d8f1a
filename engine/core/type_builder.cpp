/*
 * Appends entries to a TypeInfo's field and operation tables from functions already reduced to
 * plain pointers. Names are not checked for duplicates.
 */
#include "engine/core/type_builder.h"

namespace exhibit::detail {

void addField(TypeInfo& info, std::string&& name, const ValueType* type, void* (*address)(void*),
              ErasedCall<void, void*> afterSet) {
  // The new entry goes last because TypeBuilder::finite() then changes `fields.back()`.
  FieldInfo& f = info.fields.emplace_back();
  f.name = std::move(name);
  f.type = type;
  f.address = address;
  f.afterSet = afterSet;
}

void addProperty(TypeInfo& info, std::string&& name, ErasedCall<Json, const void*> get,
                 ErasedCall<bool, void*, const Json&, ValueIo&> set, bool loadable) {
  // `type` and `address` stay null, which is how readRecord and writeRecord tell a property from a
  // stored field.
  FieldInfo& f = info.fields.emplace_back();
  f.name = std::move(name);
  f.get = get;
  f.set = set;
  f.loadable = loadable;
}

void addOp(TypeInfo& info, std::string&& name, ArgKind arg, void (*invoke)(void*, const Arg&),
           const OpPayloadType* payload, void (*invokeWith)(void*, const void*)) {
  OpInfo& o = info.ops.emplace_back();
  o.name = std::move(name);
  o.arg = arg;
  o.invoke = invoke;
  o.payload = payload;
  o.invokeWith = invokeWith;
}

}  // namespace exhibit::detail
