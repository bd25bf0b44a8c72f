#!/usr/bin/env python3
"""Writes the manual page crownkeep(6) from the program's own option table: the text
`crownkeep --help` prints, read on standard input, so the page and the program never disagree.

    crownkeep --help | python3 packaging/manpage.py VERSION > crownkeep.6
"""
import re
import sys


def roff(text):
    """Text as roff reads it: backslashes and hyphens escaped, no line starting with a dot."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def options(usage):
    """(name, value, help) for each option of the usage text, its help lines joined."""
    found = []
    for line in usage.splitlines()[1:]:
        if line.startswith("  --") or line.startswith("  -"):
            head, _, rest = line.strip().partition("  ")
            name, _, value = head.partition(" ")
            found.append([name, value.strip(), rest.strip()])
        elif line.strip() and found:
            found[-1][2] += " " + line.strip()
    return found


def main():
    version = sys.argv[1] if len(sys.argv) > 1 else ""
    usage = sys.stdin.read()
    if not usage.startswith("Usage: crownkeep"):
        sys.exit("manpage: standard input is not the program's usage text")
    out = [
        f'.TH CROWNKEEP 6 "" "crownkeep {version}" "Games"',
        ".SH NAME",
        "crownkeep \\- keep the king on his tower",
        ".SH SYNOPSIS",
        ".B crownkeep",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        roff("A portrait action game. A king stands on top of a tower; soldiers climb its face "
             "in waves while sorcerers at its foot cast fog and wind. Tap or click the field to "
             "throw the weapon in hand from the tower top; defeated enemies drop gems that "
             "level the king up and offer bonuses. Keep the king standing until the last wave "
             "is beaten."),
        ".PP",
        roff("Without options the game opens a window. A value an option cannot take, or "
             "options that cannot be combined, end the program before anything runs, with one "
             "line saying why and exit status 2."),
        ".SH OPTIONS",
    ]
    for name, value, text in options(usage):
        out.append(".TP")
        out.append(f"\\fB{roff(name)}\\fR" + (f" \\fI{roff(value)}\\fR" if value else ""))
        out.append(roff(text))
    out += [
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/crownkeep/profile.db\\fR (else \\fI~/.local/share/crownkeep/\\fR)",
        roff("The player's profile: the privacy agreement, the best time, the settings. "
             "Deleting the folder erases it."),
        ".TP",
        "\\fI/usr/share/crownkeep/policy/privacy.html\\fR",
        roff("The privacy policy the title screen and the settings open."),
        ".SH EXIT STATUS",
        roff("0 when the run ended as asked, 1 when it failed (an output could not be "
             "written, no window could be opened), 2 for a command line it refused, 3 for a "
             "replay that did not repeat its record."),
    ]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
