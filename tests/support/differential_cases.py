# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""differential_cases.py DIR [COUNT]: writes the cases on which two builds of tavrel-eval must
answer alike, one per line, the same on every run:
  reads.txt  texts for --read: every string of the number and command test tables, the fuzzer's
             seeds, and COUNT random texts from the fuzzer's alphabet (its dictionary and the digits)
  pairs.txt  LENGTH<TAB>WIDTH for the area: each table string against others, and COUNT random pairs
  bits.txt   singles for --write: every exponent of either sign with the edge and middle
             fractions (zero, subnormals, normals, the largest), and COUNT random finite ones
A line ends a case, so no case holds a line break; a pair's texts hold no tab."""
import ast
import pathlib
import random
import re
import sys

here = pathlib.Path(__file__).resolve().parent
tests = here.parent
out = pathlib.Path(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
rng = random.Random(20261214)


def c_strings(path):
    """The string literals of a C++ source, their escapes decoded, as bytes."""
    found = []
    for literal in re.findall(r'(?<![A-Za-z0-9_])"((?:[^"\\\n]|\\.)*)"', path.read_text()):
        try:
            found.append(ast.literal_eval('b"' + literal + '"'))
        except (ValueError, SyntaxError):
            pass
    return found


def dictionary(path):
    return [ast.literal_eval("b" + line.strip()) for line in path.read_text().splitlines()
            if line.strip().startswith('"')]


def one_line(text):
    return b"\n" not in text and b"\r" not in text


tables = [t for name in ("area/number_text_test.cpp", "area/commands_test.cpp")
          for t in c_strings(tests / name)]
seeds = []
for seed in sorted((tests / "fuzz" / "corpus").iterdir()):
    seeds.extend(seed.read_bytes().split(b"|", 1))
alphabet = [t for t in dictionary(tests / "fuzz" / "number.dict") if one_line(t)]
alphabet += [bytes([d]) for d in b"0123456789"] * 3


def random_text():
    return b"".join(rng.choice(alphabet) for _ in range(rng.randint(0, 8)))


fixed = sorted({t for t in tables + seeds if one_line(t)})
reads = fixed + [random_text() for _ in range(count)]
(out / "reads.txt").write_bytes(b"".join(t + b"\n" for t in reads if one_line(t)))

plain = [t for t in fixed if b"\t" not in t]
pairs = [(a, rng.choice(plain)) for a in plain for _ in range(3)]
while len(pairs) < len(plain) * 3 + count:
    a, b = random_text(), random_text()
    if one_line(a + b) and b"\t" not in a + b:
        pairs.append((a, b))
(out / "pairs.txt").write_bytes(b"".join(a + b"\t" + b + b"\n" for a, b in pairs))

fractions = [0, 1, 2, 3, 0x3FFFFF, 0x400000, 0x400001, 0x7FFFFE, 0x7FFFFF]
bits = [sign | exponent << 23 | fraction for sign in (0, 0x80000000) for exponent in range(255)
        for fraction in fractions]
while len(bits) < 255 * 2 * len(fractions) + count:
    b = rng.getrandbits(32)
    if (b >> 23) & 0xFF != 0xFF:
        bits.append(b)
(out / "bits.txt").write_text("".join(f"{b:08X}\n" for b in bits))
print(f"{len(reads)} texts, {len(pairs)} pairs, {len(bits)} singles")
