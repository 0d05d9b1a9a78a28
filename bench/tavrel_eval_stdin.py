#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""tavrel_eval_stdin.py TAVREL-EVAL [MB]: how fast and in how much memory tavrel-eval reads one long
standard-input line. Prints seconds and peak resident memory for a line of digits, of blanks
ending in a digit, and for many short lines; the figures go in docs/performance.md."""
import os, subprocess, sys, tempfile, time

if not 2 <= len(sys.argv) <= 3:
    sys.exit(__doc__)
program = sys.argv[1]
megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
size = megabytes * 1000 * 1000



def repeated(piece, end=b""):
    """Writes `piece` over and over to `size` bytes, a megabyte at a time: a child's peak memory
    counts the parent's pages until it execs, so the parent must stay small."""
    chunk = piece * (1000 * 1000 // len(piece))
    def fill(f):
        for _ in range(size // len(chunk)):
            f.write(chunk)
        f.write(end)
    return fill


cases = [
    (f"one {megabytes} MB line of digits, --read", ["--read"], repeated(b"1", b"\n")),
    (f"one {megabytes} MB line of blanks then 7, --read", ["--read"], repeated(b" ", b"7\n")),
    (f"{megabytes} MB of 3<TAB>4 lines, Calculate", [], repeated(b"3\t4\n")),
    (f"{megabytes} MB of 9-byte bit lines, --write", ["--write"], repeated(b"3f800000\n")),
]
print(f"{'case':<44} {'seconds':>8} {'peak MB':>8}")
for name, args, fill in cases:
    with tempfile.TemporaryFile() as data:
        fill(data)
        data.seek(0)
        start = time.perf_counter()
        child = subprocess.Popen([program, *args], stdin=data, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode not in (0, 3):  # 3: some case overflowed, as a line of digits does
            sys.exit(f"{name}: exit status {child.returncode}")
        print(f"{name:<44} {seconds:>8.2f} {usage.ru_maxrss / 1024:>8.0f}")
