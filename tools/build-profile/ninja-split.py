#!/usr/bin/env python3
"""Where a build's time went: the steps of a build folder's .ninja_log summed by kind.

    tools/build-profile/ninja-split.py BUILD_DIR

Step times are wall times of each step; with more jobs than cores they include waiting for a core,
so read the shares, not the seconds, as the CPU split.
"""
import collections
import sys

log = f"{sys.argv[1] if len(sys.argv) > 1 else 'build'}/.ninja_log"
entries = {}
for line in open(log):
    if line.startswith("#"):
        continue
    start, end, _mtime, output, command_hash = line.rstrip("\n").split("\t")
    entries[output] = (int(start), int(end), command_hash)  # the latest run of each output wins

steps = collections.defaultdict(list)  # one command can write several outputs
for output, (start, end, command_hash) in entries.items():
    steps[(start, end, command_hash)].append(output)


def is_program(output):
    base = output.rsplit("/", 1)[-1]
    return base.endswith(".so") or ("." not in base and base not in ("qmldir", "timestamp"))


def kind(outputs):
    joined = " ".join(outputs)
    if "mocs_compilation.cpp.o" in joined:
        return "compiling AUTOMOC's mocs_compilation.cpp"
    if "_autogen/timestamp" in joined or "_autogen/mocs_compilation.cpp" in joined:
        return "running AUTOMOC"
    if ".gch" in joined:
        return "precompiled headers"
    if "/.rcc/qmlcache/" in joined or "_qmlcache.dir/" in joined:
        return "compiling qmlcachegen's output"
    if any(o.endswith(".o") for o in outputs):
        if any(o.startswith("tests/") for o in outputs):
            return "compiling test sources"
        return "compiling hand-written sources (src/, tools/)"
    if any(o.endswith(".a") for o in outputs):
        return "archiving static libraries"
    if any(is_program(o) for o in outputs):
        return "links"
    return "code generators (moc, rcc, qmlcachegen, type registrar, ...)"


seconds = collections.Counter()
count = collections.Counter()
for (start, end, _), outputs in steps.items():
    k = kind(outputs)
    seconds[k] += (end - start) / 1000
    count[k] += 1
total = sum(seconds.values())
wall = (max(e for s, e, _ in steps) - min(s for s, e, _ in steps)) / 1000
print(f"{len(steps)} steps, {total:.0f} s of step time in {wall:.0f} s of wall time")
print("| what | share | steps |")
print("|---|---|---|")
for k, v in seconds.most_common():
    print(f"| {k} | {100 * v / total:.1f} % | {count[k]} |")
