# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""checks.py: the Python tests' checks, counted and reported in the line ctest and CI read, as
checks.sh does for the shell tests.
  check(WHAT, OK, DETAIL)   a failure prints "FAIL: WHAT" and DETAIL
  expect(WHAT, WANT, GOT)   a check that GOT is WANT, showing both when not
  finish()                  prints "N passed, M failed" and exits, non-zero on any failure"""
import sys

failures = []
count = 0


def check(what, ok, detail=""):
    global count
    count += 1
    if not ok:
        failures.append(what)
        print("FAIL:", what, detail)


def expect(what, want, got):
    check(what, want == got, f"\n  expected: {want!r}\n  actual:   {got!r}")


def finish():
    print(f"{count - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
