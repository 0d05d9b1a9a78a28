# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""reading_examples_test.py TAVREL-EVAL USING TAVREL.1 TAVREL-EVAL.1: every example of how a text is
read that the documents give, read by the program itself. The table under "How numbers are read"
in docs/using.md (each text in backticks, or "empty", with the number read beside it) and
tavrel(1)'s "TEXT" is N: each text, given to tavrel-eval as the length with 1 as the width, must
answer that number. And tavrel-eval(1)'s EXAMPLES, each "$ " line run in a shell, must print the
lines under it. A document that changes the rule in words only, or an example typed wrong, fails
here."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, expect, finish  # noqa: E402

evaluator, using, tavrel_page, eval_page = sys.argv[1:]


def table_examples(path):
    """(text, number) from the table under "## How numbers are read"."""
    lines = open(path, encoding="utf-8").read().split("\n")
    start = lines.index("## How numbers are read")
    found = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        cells = [c.strip() for c in line.strip("|").split("|")]
        if not line.startswith("|") or len(cells) < 2 or not re.match(r"^-?[\d.]", cells[1]):
            continue
        texts = re.findall(r"`([^`]*)`", cells[0]) + ([""] if "empty" in cells[0] else [])
        numbers = [n.strip() for n in cells[1].split(",")]
        if len(numbers) == 1:
            numbers *= len(texts)
        check(f"{path}: as many numbers as texts in {line!r}", len(numbers) == len(texts))
        found += zip(texts, numbers)
    return found


def page_examples(path):
    """(text, number) from a manual page's '\\(lq "TEXT" \\(rq' or '( TEXT' followed by 'is N'."""
    text = open(path, encoding="utf-8").read()
    found = []
    for quoted, bare, number in re.findall(
            r'(?:\\\(lq "([^"]*)" \\\(rq|^\.RB \( (\S+))\nis (\\?-?[\d.]+)', text, re.M):
        found.append((quoted or bare, number.replace("\\-", "-")))
    return found


def man_examples(path):
    """(command, output lines) of the page's EXAMPLES, its roff escapes undone."""
    text = open(path, encoding="utf-8").read()
    block = re.search(r"^\.SH EXAMPLES\n\.nf\n(.*?)^\.fi$", text, re.M | re.S)
    found = []
    for line in (block.group(1).split("\n") if block else []):
        line = line.replace("\\\\", "\\").replace("\\-", "-")
        if line.startswith("$ "):
            found.append((line[2:], []))
        elif line and found:
            found[-1][1].append(line)
    return found


examples = [(using, table_examples(using)), (tavrel_page, page_examples(tavrel_page))]
for path, found in examples:
    check(f"{os.path.basename(path)} gives examples", len(found) >= 3, found)
    for text, number in found:
        answer = subprocess.run([evaluator, text, "1"], capture_output=True, text=True,
                                env={**os.environ, "LC_ALL": "C"})
        expect(f"{os.path.basename(path)}: {text!r} is read as {number}", number,
               answer.stdout.strip())
commands = man_examples(eval_page)
check(f"{os.path.basename(eval_page)} gives examples", len(commands) >= 2, commands)
bin_dir = os.path.dirname(os.path.abspath(evaluator))
for command, lines in commands:
    shell = subprocess.run(["bash", "-c", command], capture_output=True, text=True,
                           env={**os.environ, "LC_ALL": "C", "PATH": f"{bin_dir}:{os.environ['PATH']}"})
    expect(f"{os.path.basename(eval_page)}: $ {command}", lines, shell.stdout.splitlines())
finish()
