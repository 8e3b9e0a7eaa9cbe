#!/usr/bin/env python3
"""Generates the code table of the grammar-code decoder.

The table is data (code_table.txt beside this script, in the notation of the
documentation):

    | code | nouns | adjectives | verbs | others |
    |---|---|---|---|---|
    | 'P' | 9.0, 1.7; after '-' also 8.31, 1.6 | 1.7 | 1.7 | 1.7 |

A code is a quoted character or a byte written 0xNN; a cell lists the bits
(w.b) the character sets in that group, or a field (w.b-c = v), or names an
effect the decoder handles itself: "code number" (adjective '#'), "governed
case" (verb 'C') and the negative forms after '-'.  The decoder knows those
effects by their characters, so the generator accepts exactly the ones it
knows and refuses any other.

The rows go into lexicon/gramcode.cpp as the initializer of kCodeRows:

    generate.py            print the initializer
    generate.py --check    exit 1 when lexicon/gramcode.cpp differs from it
    generate.py --write    replace the initializer in lexicon/gramcode.cpp
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, 'code_table.txt')
SOURCE = os.path.join(HERE, '..', '..', 'lexicon', 'gramcode.cpp')
HEADER = '| code | nouns | adjectives | verbs | others |'
START = 'const CodeRow kCodeRows[] = {\n'
END = '};\n'

# Effects that are not plain bits, with the cell names the decoder gives them.
SPECIAL = {'7.8-14 = code number': 'kCodeNumber', 'governed case': 'kGovernedCase'}
# The negative forms the decoder handles: (code, group) -> text after "after '-' ".
NEGATIVE = {
    ('P', 0): 'also 8.31, 1.6',
    ('f', 2): '9.3 instead',
    ('f', 3): '9.3 instead',
    ('T', 3): '6.23 instead',
}
CASE_NAMES = ('accusative', 'genitive', 'instrumental')


class TableError(Exception):
    pass


def parse_code(text):
    if len(text) == 3 and text[0] == "'" and text[2] == "'":
        return ord(text[1])
    if re.fullmatch(r'0x[0-9A-F]{2}', text):
        return int(text, 16)
    raise TableError('bad code %r' % text)


def parse_bits(text):
    """The cell names of one cell: 'B(w, b)' or a special name."""
    if text in SPECIAL:
        return [SPECIAL[text]]
    out = []
    for part in text.split(', '):
        m = re.fullmatch(r'(\d+)\.(\d+)(?: \((\w+)\))?', part)
        if m and (m.group(3) is None or m.group(3) in CASE_NAMES):
            w, b = int(m.group(1)), int(m.group(2))
            if not (0 <= w <= 10 and 0 <= b <= 31) or (w, b) == (0, 0):
                raise TableError('bit out of range: %r' % part)
            out.append('B(%d, %d)' % (w, b))
            continue
        m = re.fullmatch(r'(\d+)\.(\d+)-(\d+) = (\d+)', part)
        if m:
            w, lo, hi, v = (int(g) for g in m.groups())
            if hi <= lo or v >= 1 << (hi - lo + 1):
                raise TableError('bad field %r' % part)
            out += ['B(%d, %d)' % (w, lo + k) for k in range(hi - lo + 1) if v >> k & 1]
            continue
        raise TableError('bad cell %r' % part)
    if len(out) > 2:
        raise TableError('more than two bits: %r' % text)
    return out


def read_rows(text):
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    if len(lines) < 2 or lines[0] != HEADER or lines[1] != '|---|---|---|---|---|':
        raise TableError('the table must begin with its header and separator')
    rows = []
    seen = set()
    for n, line in enumerate(lines[2:], 3):
        try:
            if not (line.startswith('| ') and line.endswith(' |')):
                raise TableError('not a table row')
            cells = [c.strip() for c in line[1:-1].split('|')]
            if len(cells) != 5:
                raise TableError('a row has five cells')
            code = parse_code(cells[0])
            if code in seen or code < 0x21:
                raise TableError('code given twice or not printable')
            seen.add(code)
            groups = []
            for g, cell in enumerate(cells[1:]):
                plain, sep, negative = cell.partition("; after '-' ")
                if sep and NEGATIVE.get((chr(code), g)) != negative:
                    raise TableError('a negative form the decoder does not know: %r' % cell)
                if not sep and (chr(code), g) in NEGATIVE:
                    raise TableError('the negative form is missing: %r' % cell)
                groups.append(parse_bits(plain) if plain else [])
            rows.append((code, groups))
        except TableError as e:
            raise TableError('line %d: %s' % (n, e))
    if [c for c, _ in rows] != sorted(c for c, _ in rows):
        raise TableError('codes are not in byte order')
    return rows


def initializer(rows):
    out = [START]
    for code, groups in rows:
        cells = ', '.join('{%s}' % ', '.join(g) for g in groups)
        out.append('    {0x%02X, {%s}},\n' % (code, cells))
    out.append(END)
    return ''.join(out)


def replace_block(source, block):
    start = source.find(START)
    end = source.find(END, start)
    if start < 0 or end < 0:
        raise TableError('no kCodeRows initializer in %s' % SOURCE)
    return source[:start] + block + source[end + len(END):]


def main(argv):
    mode = argv[1] if len(argv) > 1 else None
    if mode not in (None, '--check', '--write') or len(argv) > 2:
        sys.stderr.write('usage: generate.py [--check | --write]\n')
        return 2
    try:
        with open(TABLE, encoding='ascii') as f:
            block = initializer(read_rows(f.read()))
        if mode is None:
            sys.stdout.write(block)
            return 0
        with open(SOURCE, encoding='utf-8') as f:
            source = f.read()
        updated = replace_block(source, block)
    except (OSError, TableError, UnicodeDecodeError) as e:
        sys.stderr.write('generate.py: %s\n' % e)
        return 1
    if mode == '--check':
        if updated != source:
            sys.stderr.write('generate.py: lexicon/gramcode.cpp differs from the code table; '
                             'run generate.py --write\n')
            return 1
        return 0
    if updated != source:
        with open(SOURCE, 'w', encoding='utf-8') as f:
            f.write(updated)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
