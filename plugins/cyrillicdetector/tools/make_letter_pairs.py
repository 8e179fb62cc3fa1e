#!/usr/bin/env python3
"""Builds the letter-pair weights of the Russian encoding detector.

Counts pairs of Russian letters in a body of Russian text, separately for
the three positions the detector tells apart (a pair that begins a word, one
that ends a word, one inside a word), keeps the 789 most frequent pairs and
writes them with their weights to kcletterpairdata.h. A weight is the base-10
logarithm of the count rounded to six decimals, -2.0 for a pair never counted
in that position. Six well-known pairs carry fixed weights.

Text is taken from Russian gettext catalogues (*.mo) and fortune files
(plain UTF-8 text, entries separated by "%" lines). By default it reads the
catalogues that installed Debian packages ship under
/usr/share/locale/ru/LC_MESSAGES and the Debian package fortunes-ru. The
build does not run this script: the generated file is kept in the
repository. Run it by hand after changing the corpus or the rule:

    tools/make_letter_pairs.py [--output FILE] [SOURCE ...]

where each SOURCE is a .mo file, a fortune file or a folder of either.
"""

import argparse
import collections
import math
import os
import struct
import sys

ALPHABET = 'абвгдежзийклмнопрстуфхцчшщъыьэюя'
WORD_START = set('\t\n\r (\"\'')
WORD_END = set('\0\t\n\r !"\'),-.:;?')
PAIR_COUNT = 789
INNER, START, END = 0, 1, 2

FIXED_WEIGHTS = {
    'ст': (4.418749, 3.867939, 2.510545),
    'по': (3.74811, 4.432617, 1.991226),
    'то': (4.169469, 3.97465, 4.307582),
    'ть': (3.614686, 1.977724, 4.250152),
    'пр': (3.667173, 4.227475, 0.30103),
    'оо': (2.912753, -2.0, -2.0),
}

DEFAULT_SOURCES = ['/usr/share/locale/ru/LC_MESSAGES', '/usr/share/games/fortunes/ru']


def catalogue_texts(path):
    """The translated strings of a gettext catalogue, plural forms apart."""
    with open(path, 'rb') as f:
        data = f.read()
    magic = struct.unpack('<I', data[:4])[0]
    order = '<' if magic == 0x950412DE else '>'
    _, count, originals, translations = struct.unpack(order + '4I', data[4:20])
    for k in range(count):
        original_length, _ = struct.unpack(order + '2I', data[originals + 8 * k:originals + 8 * k + 8])
        if original_length == 0:
            continue  # the catalogue header
        length, offset = struct.unpack(order + '2I', data[translations + 8 * k:translations + 8 * k + 8])
        for text in data[offset:offset + length].split(b'\0'):
            yield text.decode('utf-8')


def fortune_texts(path):
    """The entries of a fortune file."""
    with open(path, encoding='utf-8') as f:
        entry = []
        for line in f:
            if line.rstrip('\n') == '%':
                yield ''.join(entry)
                entry = []
            else:
                entry.append(line)
        if entry:
            yield ''.join(entry)


def source_files(sources):
    for source in sources:
        if os.path.isdir(source):
            for name in sorted(os.listdir(source)):
                path = os.path.join(source, name)
                if os.path.isfile(path) and not name.endswith(('.dat', '.u8')):
                    yield path
        else:
            yield source


def count_pairs(text, counts):
    """Adds the letter pairs of one text to counts[(pair, position)]."""
    text = text.lower().replace('ё', 'е')
    n = len(text)
    for i in range(n - 1):
        if text[i] not in ALPHABET or text[i + 1] not in ALPHABET:
            continue
        if i == 0 or text[i - 1] in WORD_START:
            position = START
        elif i + 2 == n or text[i + 2] in WORD_END:
            position = END
        else:
            position = INNER
        counts[(text[i:i + 2], position)] += 1


def weight(count):
    return round(math.log10(count), 6) if count else -2.0


def format_weight(value):
    text = '%.6f' % value
    text = text.rstrip('0')
    return text + '0' if text.endswith('.') else text


def main():
    parser = argparse.ArgumentParser(description='Builds the letter-pair weights of the Russian detector.')
    parser.add_argument('--output', default=os.path.join(os.path.dirname(__file__), '..', 'kcletterpairdata.h'))
    parser.add_argument('sources', nargs='*', default=DEFAULT_SOURCES)
    args = parser.parse_args()

    counts = collections.Counter()
    catalogues = fortunes = 0
    for path in source_files(args.sources):
        if path.endswith('.mo'):
            texts = catalogue_texts(path)
            catalogues += 1
        else:
            texts = fortune_texts(path)
            fortunes += 1
        for text in texts:
            count_pairs(text, counts)

    totals = collections.Counter()
    for (pair, _), count in counts.items():
        totals[pair] += count
    if len(totals) < PAIR_COUNT:
        sys.exit('only %d distinct letter pairs in the corpus, %d needed' % (len(totals), PAIR_COUNT))
    chosen = [pair for pair, _ in sorted(totals.items(), key=lambda item: (-item[1], item[0]))[:PAIR_COUNT]]
    missing = set(FIXED_WEIGHTS) - set(chosen)
    if missing:
        sys.exit('fixed pairs not among the most frequent: %s' % ' '.join(sorted(missing)))
    chosen.sort(key=lambda pair: (ALPHABET.index(pair[0]), ALPHABET.index(pair[1])))

    rows = []
    for pair in chosen:
        weights = FIXED_WEIGHTS.get(pair) or tuple(weight(counts[(pair, p)]) for p in (INNER, START, END))
        rows.append("    {u'%s', u'%s', %s, %s, %s},"
                    % (pair[0], pair[1], *(format_weight(w) for w in weights)))

    with open(args.output, 'w', encoding='utf-8') as out:
        out.write('// Generated by tools/make_letter_pairs.py; do not edit.\n')
        out.write('// Corpus: %d Russian gettext catalogues and %d fortune files, %d letter pairs\n'
                  % (catalogues, fortunes, sum(totals.values())))
        out.write('// counted, %d distinct; the %d most frequent are kept. Columns: first and\n'
                  % (len(totals), PAIR_COUNT))
        out.write('// second letter, inner, start and end weight.\n')
        out.write('#ifndef KCLETTERPAIRDATA_H\n#define KCLETTERPAIRDATA_H\n\n')
        out.write('#include "plugins/cyrillicdetector/kcletterpairtable.h"\n\n')
        out.write('inline constexpr KcLetterPairWeights letterPairWeights[%d] = {\n' % PAIR_COUNT)
        out.write('\n'.join(rows))
        out.write('\n};\n\n#endif // KCLETTERPAIRDATA_H\n')


if __name__ == '__main__':
    main()
