#!/usr/bin/env python3
"""Runs clang-tidy over the tree's own sources in a build's compile database.

Called by scripts/tidy.sh (see there for the arguments). Each source is checked
in a process of its own, JOBS at once. A source whose inputs are unchanged since
an earlier run is not checked again: its result is kept under a key made of the
clang-tidy version, the .clang-tidy files above it, its compile command and its
preprocessed text with comments and macro definitions (so every header it reads,
the program's and the system's, is part of the key). The tree's own path is
taken out of key and result, so worktrees of the same tree can share the kept
results (ORVELTA_TIDY_CACHE). Only a finished run (exit code 0) is kept; a
failed one is checked again next time.

Prints each finding once as file:line:column: text [check], sorted by file,
then how many of each check and a summary line. Exit code: 0 when there is no
finding, 1 when there are findings or clang-tidy failed on a file.
"""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

FINDING = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([^\]]+)\]$")
COLOUR = re.compile(r"\x1b\[[0-9;]*m")


def posix_escape(text):
    # For clang-tidy's header filter (POSIX extended regular expressions).
    return re.sub(r"([.\[\]()*+?^$|\\{}])", r"\\\1", text)


def entries_of(build, root, pattern):
    """The compile commands of the sources matching pattern, one per file;
    generated sources (in the build tree, moc's) are left out."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    build_abs = os.path.realpath(build) + "/"
    wanted = re.compile(re.escape(root + "/") + "(?:" + pattern + ")")
    chosen = {}
    for e in commands:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if path.startswith(build_abs) or "_autogen/" in path or not wanted.match(path):
            continue
        chosen.setdefault(path, e)
    return chosen


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def preprocessed(entry):
    """The source as the compiler sees it, comments and macro definitions kept;
    None when it cannot be made (then the file is simply checked)."""
    args, skip = [], False
    for a in arguments(entry):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        args.append(a)
    args += ["-E", "-C", "-dD", "-o", "-"]
    try:
        done = subprocess.run(args, cwd=entry["directory"], capture_output=True, timeout=600, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return done.stdout if done.returncode == 0 else None


def config_text(path, root):
    text = b""
    folder = os.path.dirname(path)
    while folder.startswith(root):
        name = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(name):
            with open(name, "rb") as f:
                text += name.encode() + b"\0" + f.read()
        if folder == root:
            break
        folder = os.path.dirname(folder)
    return text


def main():
    build, pattern, jobs, clang_tidy, cache, log_name = sys.argv[1:7]
    jobs = max(1, int(jobs))
    root = os.getcwd()
    header_filter = "^" + posix_escape(root) + "/(src|tests|tools)/"
    version = subprocess.run([clang_tidy, "--version"], capture_output=True, check=False).stdout
    entries = entries_of(build, root, pattern)
    if not entries:
        print(f"clang-tidy: '{pattern}' ile eşleşen kaynak dosya yok.", file=sys.stderr)
        return 2
    os.makedirs(cache, exist_ok=True)
    print(f"clang-tidy: {len(entries)} dosya, {jobs} iş birden...", flush=True)

    here = root.encode()

    def check(path):
        entry = entries[path]
        text = preprocessed(entry)
        key = None
        if text is not None:
            h = hashlib.sha256()
            for part in (version, header_filter.encode(), config_text(path, root),
                         json.dumps(arguments(entry)).encode(), entry["directory"].encode(), text):
                h.update(hashlib.sha256(part.replace(here, b"@ROOT@")).digest())
            key = os.path.join(cache, h.hexdigest())
            if os.path.isfile(key):
                with open(key, encoding="utf-8") as f:
                    return path, f.read().replace("@ROOT@", root), 0, True
        started = time.monotonic()
        try:
            done = subprocess.run([clang_tidy, "-p", build, "--quiet", "--header-filter=" + header_filter, path],
                                  capture_output=True, timeout=1800, check=False)
            output = COLOUR.sub("", (done.stdout + done.stderr).decode("utf-8", "replace"))
            code = done.returncode
        except subprocess.TimeoutExpired:
            output, code = "clang-tidy 1800 sn içinde bitmedi\n", -1
        output = f"({time.monotonic() - started:.1f} sn)\n" + output
        if code == 0 and key is not None:
            with open(f"{key}.{os.getpid()}.tmp", "w", encoding="utf-8") as f:
                f.write(output.replace(root, "@ROOT@"))
            os.replace(f"{key}.{os.getpid()}.tmp", key)
        return path, output, code, False

    started = time.monotonic()
    findings, failures, cached = set(), [], 0
    with open(log_name, "w", encoding="utf-8") as log, ThreadPoolExecutor(jobs) as pool:
        for n, (path, output, code, from_cache) in enumerate(pool.map(check, sorted(entries)), 1):
            cached += from_cache
            rel = os.path.relpath(path, root)
            log.write(f"=== [{n}/{len(entries)}] {rel}{' (önbellekten)' if from_cache else ''}, çıkış {code}\n{output}\n")
            log.flush()
            found = 0
            for line in output.splitlines():
                m = FINDING.match(line)
                if m:
                    found += 1
                    findings.add((os.path.relpath(m.group(1), root), int(m.group(2)), int(m.group(3)),
                                  f"{m.group(4)}: {m.group(5)}", m.group(6)))
            if code != 0 and found == 0:
                failures.append(f"{rel}: clang-tidy çıkış kodu {code} ile bitti, bulgu bildirmedi (ayrıntı: {log_name})")
    elapsed = time.monotonic() - started

    counts = {}
    for f, line, col, text, checks in sorted(findings):
        print(f"{f}:{line}:{col}: {text} [{checks}]", file=sys.stderr)
        for c in checks.split(","):
            counts[c] = counts.get(c, 0) + 1
    for failure in failures:
        print(failure, file=sys.stderr)
    summary = (f"{len(entries)} dosya ({cached} önbellekten), {elapsed:.0f} sn, {jobs} iş; ayrıntı: {log_name}")
    if findings or failures:
        if counts:
            print("\nDenetime göre:", file=sys.stderr)
            for c, k in sorted(counts.items(), key=lambda x: (-x[1], x[0])):
                print(f"{k:7d} {c}", file=sys.stderr)
        print(f"clang-tidy: {len(findings)} bulgu, {len(failures)} hatalı dosya; {summary}", file=sys.stderr)
        return 1
    print(f"clang-tidy: bulgu yok; {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
