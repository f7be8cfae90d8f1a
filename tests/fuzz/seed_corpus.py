#!/usr/bin/env python3
"""Seeds tests/fuzz/corpus/ from the samples and the scenario tests.

Run by hand when the formats gain something the corpus lacks; the fuzz runs
themselves never write here (make fuzz keeps what it finds in build-fuzz/).
Cases named regress-* are findings and are kept as they are. The corpus stays
small: files up to a few kilobytes, at most LIMIT seeds per target.
"""
import collections
import hashlib
import json
import struct
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests/fuzz/corpus"
LIMIT = 40
MAX_BYTES = 6000
DICTIONARY = 1200
SOURCES = [ROOT / "samples", ROOT / "tests/scenarios"]


def files(pattern):
    for source in SOURCES:
        yield from sorted(source.rglob(pattern))


def is_language(path):
    return "lang" in path.parts


def seed_name(path):
    return str(path.relative_to(ROOT)).replace("/", "-")


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def reset(target):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for f in folder.iterdir():
        if not f.name.startswith(("regress-", "found-")):
            f.unlink()


def spread(items, limit=LIMIT):
    """At most `limit` of `items`, taken evenly so every folder has a say."""
    if len(items) <= limit:
        return items
    step = len(items) / limit
    return [items[int(i * step)] for i in range(limit)]


def walk(value, found):
    if isinstance(value, dict):
        if value.get("type") == "engine.StateMachine":
            found.setdefault("machines", []).append({k: v for k, v in value.items() if k != "type"})
        for v in value.values():
            walk(v, found)
    elif isinstance(value, list):
        for v in value:
            walk(v, found)


def tokens(value, found):
    """Keys, and texts that name types, ids, assets or enum members."""
    if isinstance(value, dict):
        for k, v in value.items():
            found[k] += 1
            tokens(v, found)
    elif isinstance(value, list):
        for v in value:
            tokens(v, found)
    elif isinstance(value, str) and len(value) <= 40 and " " not in value:
        found[value] += 1


def escape(token):
    out = []
    for b in token.encode():
        c = chr(b)
        out.append(c if 32 <= b < 127 and c not in '"\\' else "\\x%02x" % b)
    return "".join(out)


def write_dictionary(documents):
    """tests/fuzz/json.dict: JSON punctuation and every quoted key and name of
    the seeds, so that mutations write names the loaders know."""
    found = collections.Counter()
    for doc in documents:
        tokens(doc, found)
    # The most used first: keys and type names every file has, not one file's ids.
    common = [t for t, _ in sorted(found.items(), key=lambda item: (-item[1], item[0])) if t and not t.startswith("_")]
    lines = ["# JSON punctuation, and the keys and names of the seeds (seed_corpus.py writes this file)."]
    lines += ['"%s"' % escape(t) for t in ["{", "}", "[", "]", ":", ",", "true", "false", "null", "-1", "1e309", "0.5"]]
    lines += ['"\\x22%s\\x22"' % escape(t) for t in common[:DICTIONARY]]
    (ROOT / "tests/fuzz/json.dict").write_text("\n".join(lines) + "\n")


def bridge_calls(*calls):
    """A web_input seed: each call is (opcode, payload bytes) as web_targets.cpp decodes them."""
    out = b""
    for op, payload in calls:
        out += bytes([op]) + payload
    return out


def web_input_seeds():
    f = lambda *v: struct.pack("<%df" % len(v), *v)
    step = (4, bytes([170]))
    tap = [(0, b""), (1, bytes([0, 0]) + f(640, 360)), step, (0, b""), (1, bytes([0, 3]) + f(640, 360)), step, (5, b"")]
    drag = [(1, bytes([0, 0]) + f(400, 360)), step] + [(1, bytes([0, 1]) + f(400 + 20 * k, 360)) for k in range(1, 4)] + \
        [step, (1, bytes([0, 3]) + f(480, 360)), step]
    pinch = [(1, bytes([0, 0]) + f(600, 360)), (1, bytes([1, 0]) + f(680, 360)), step,
             (1, bytes([0, 1]) + f(560, 360)), (1, bytes([1, 1]) + f(720, 360)), step, (0, b""), step]
    mouse = [(2, f(640, 360) + bytes([0b01001])), step, (2, f(700, 380) + bytes([0b01001])), step,
             (3, f(1, -1, 0.5) + bytes([1])), step, (2, f(0, 0) + bytes([0])), step]
    controls = [(6, bytes([k, 1])) for k in range(1, 12)] + [(7, bytes([3, 1]) + f(0.5)), step, (5, b"")]
    reads = [(8, bytes([15]) + b"#model.rotation"), (8, bytes([10]) + b"#x:engine."), step]
    for name, calls in (("tap", tap), ("drag", drag), ("pinch", pinch), ("mouse", mouse), ("controls", controls),
                        ("reads", reads)):
        write("web_input", name, bridge_calls(*calls))


def main():
    for target in ("scene", "scenario", "timeline", "state_machine", "language", "web_input", "localized"):
        reset(target)
    scenes = [p for p in files("*.json") if not p.name.endswith(".scenario.json") and not is_language(p)]
    scenarios = list(files("*.scenario.json"))
    languages = [p for p in files("*.json") if is_language(p)]

    for p in spread([p for p in scenes if p.stat().st_size <= MAX_BYTES]):
        write("scene", seed_name(p), p.read_bytes())
    for p in spread([p for p in scenarios if p.stat().st_size <= MAX_BYTES]):
        write("scenario", seed_name(p), p.read_bytes())
    for p in languages:
        write("language", seed_name(p), p.read_bytes())
        write("localized", seed_name(p), p.read_bytes())
    web_input_seeds()

    documents = []
    for p in scenarios:
        try:
            documents.append(json.loads(p.read_text(encoding="utf-8")))
        except (ValueError, UnicodeDecodeError):
            pass
    timelines, machines = [], []
    for p in scenes:
        try:
            doc = json.loads(p.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError):
            continue
        documents.append(doc)
        if not isinstance(doc, dict):
            continue
        assets = doc.get("assets")
        if isinstance(assets, dict) and isinstance(assets.get("timelines"), dict):
            for name, t in assets["timelines"].items():
                timelines.append((f"{seed_name(p)}-{name}", t))
        found = {}
        walk(doc.get("objects"), found)
        for i, m in enumerate(found.get("machines", [])):
            machines.append((f"{seed_name(p)}-{i}", m))

    for target, items in (("timeline", timelines), ("state_machine", machines)):
        seen = set()
        unique = []
        for name, value in items:
            data = json.dumps(value, indent=1, ensure_ascii=False).encode()
            digest = hashlib.sha1(data).hexdigest()
            if digest in seen or len(data) > MAX_BYTES:
                continue
            seen.add(digest)
            unique.append((name, data))
        for name, data in spread(unique):
            write(target, name + ".json", data)
    write_dictionary(documents)


if __name__ == "__main__":
    main()
