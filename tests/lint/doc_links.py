#!/usr/bin/env python3
"""Every relative link of the given Markdown pages resolves: the file exists,
and an anchor names a heading of its page as GitHub's renderer makes it
(lower case, punctuation dropped, spaces to hyphens, -1, -2 on repeats).

    doc_links.py PAGE...
"""
import os
import re
import sys
import unicodedata

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
INLINE_LINK = re.compile(r"\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$")
HTML_ANCHOR = re.compile(r"<a\s+(?:name|id)=\"([^\"]+)\"")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path):
    """The page's lines outside fenced code blocks, with their numbers."""
    inside = False
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            if FENCE.match(line):
                inside = not inside
                continue
            if not inside:
                yield number, line.rstrip("\n")


def slug(heading):
    text = CODE_SPAN.sub(lambda m: m.group(2), heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link keeps its text
    text = re.sub(r"<[^>]+>", "", text).lower()
    kept = []
    for char in text:
        if char in " -_" or unicodedata.category(char)[0] in "LNM":
            kept.append(char)
    return "".join(kept).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found, seen = set(), {}
        for _, line in prose_lines(path):
            found.update(HTML_ANCHOR.findall(line))
            match = HEADING.match(line)
            if match:
                base = slug(match.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def links(path):
    for number, line in prose_lines(path):
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            yield number, definition.group(1)
            continue
        for target in INLINE_LINK.findall(CODE_SPAN.sub("", line)):
            yield number, target


def relative(target):
    return bool(target) and not EXTERNAL.match(target) and not target.startswith("//")


def problem(page, target):
    file_part, _, anchor = target.partition("#")
    resolved = os.path.normpath(os.path.join(os.path.dirname(page), file_part)) if file_part else page
    if not os.path.exists(resolved):
        return f"no file {resolved}"
    if anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
        return f"no heading with the anchor #{anchor} in {resolved}"
    return None


def main(pages):
    broken = 0
    checked = 0
    for page in pages:
        for number, target in links(page):
            if not relative(target):
                continue
            checked += 1
            reason = problem(page, target)
            if reason:
                print(f"{page}:{number}: broken link {target}: {reason}", file=sys.stderr)
                broken += 1
    if broken:
        print(f"{broken} of {checked} relative links are broken", file=sys.stderr)
        return 1
    print(f"{checked} relative links in {len(pages)} pages resolve")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
