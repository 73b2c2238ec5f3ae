#!/usr/bin/env python3
"""Finds a GoogleTest assertion that is the whole body of an unbraced `if`.

    check-test-braces.py FILE...            check these files
    check-test-braces.py --staged FILE...   check the index's copy of each

An EXPECT_/ASSERT_ macro opens with an `if ... else` of its own, so
`if (c) EXPECT_TRUE(x);` is an ambiguous else to GCC, which -Werror makes
an error: the GCC build the README offers stops on it while Clang, which
`make test` builds with, says nothing. Checking the sources for it costs a
fraction of a second; a GCC build costs more CPU time than the whole test run.
"""
import re
import subprocess
import sys

ASSERTION = re.compile(r'(?:EXPECT|ASSERT)_[A-Z0-9_]+\s*\(')
IF = re.compile(r'\bif\s*(?:constexpr\s*)?\(')


def closing_paren(text, i):
    """The index after the ')' that closes the '(' before i."""
    depth = 1
    while i < len(text) and depth:
        depth += {'(': 1, ')': -1}.get(text[i], 0)
        i += 1
    return i


def findings(name, text):
    for m in IF.finditer(text):
        j = closing_paren(text, m.end())
        # White space and comments may stand between the condition and the body.
        while True:
            while j < len(text) and text[j] in ' \t\r\n':
                j += 1
            if text.startswith('//', j):
                j = text.find('\n', j)
                j = len(text) if j < 0 else j
            elif text.startswith('/*', j):
                j = text.find('*/', j + 2)
                j = len(text) if j < 0 else j + 2
            else:
                break
        if ASSERTION.match(text, j):
            line = text.count('\n', 0, m.start()) + 1
            yield f'{name}:{line}: an assertion as the body of an unbraced if: add braces'


def main(argv):
    staged = bool(argv) and argv[0] == '--staged'
    names = argv[1:] if staged else argv
    bad = []
    for name in names:
        if staged:
            text = subprocess.run(['git', 'show', f':{name}'], capture_output=True, text=True,
                                  errors='replace').stdout
        else:
            with open(name, encoding='utf-8', errors='replace') as f:
                text = f.read()
        bad.extend(findings(name, text))
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
