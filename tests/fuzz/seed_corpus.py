#!/usr/bin/env python3
"""Seeds tests/fuzz/corpus/ from the samples and the scenario tests.

Run by hand when the formats gain something the corpus lacks; the fuzz runs
themselves never write here (make fuzz keeps what it finds in build-fuzz/).
Cases named regress-* are findings and are kept as they are. The corpus stays
small: files up to a few kilobytes, at most LIMIT seeds per target.
"""
import hashlib
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests/fuzz/corpus"
LIMIT = 40
MAX_BYTES = 6000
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
        if not f.name.startswith("regress-"):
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


def main():
    for target in ("scene", "scenario", "timeline", "state_machine", "language"):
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

    timelines, machines = [], []
    for p in scenes:
        try:
            doc = json.loads(p.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError):
            continue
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


if __name__ == "__main__":
    main()
