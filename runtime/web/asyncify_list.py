#!/usr/bin/python3
"""Runs a link of the page's program made with Asyncify's advice (-sASYNCIFY_ADVISE) and writes the
functions that it found able to wait, one a line, with those of asyncify-add.txt: the list of the
functions that the real link changes for waiting (-sASYNCIFY_ONLY).

  asyncify_list.py LIST ADDED -- LINK COMMAND...

The advice follows direct calls alone, from the functions that wait (ShowMessage's) and the page's
guarded call up to their callers. What it cannot see are the calls of a handler through a function
object: ADDED names the function objects' own functions, and the function object of every lambda
(its std::function's call, read from the names of the linked program) adds the lambda's call, by
which it calls the handler. A name's commas become wildcards: the list's own separator."""

import base64
import re
import subprocess
import sys


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def function_names(wasm):
    """The names of the name section's functions."""
    at, names = 8, []
    while at < len(wasm):
        section, at = wasm[at], at + 1
        size, at = leb(wasm, at)
        end = at + size
        if section == 0:
            length, inner = leb(wasm, at)
            if wasm[inner:inner + length] == b"name":
                inner += length
                while inner < end:
                    kind, inner = wasm[inner], inner + 1
                    part, inner = leb(wasm, inner)
                    if kind == 1:
                        count, entry = leb(wasm, inner)
                        for _ in range(count):
                            _, entry = leb(wasm, entry)
                            length, entry = leb(wasm, entry)
                            names.append(wasm[entry:entry + length].decode("utf-8", "replace"))
                            entry += length
                    inner += part
        at = end
    return names


def linked_names(command):
    program = command[command.index("-o") + 1]
    script = open(program, encoding="utf-8").read()
    found = re.search(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", script)
    return function_names(base64.b64decode(found.group(1))) if found else []


def lambda_calls(names):
    """The lambdas whose std::function calls them: NAME::operator()() const, where there is one."""
    known = set(names)
    calls = []
    for name in names:
        found = re.match(r"std::__2::__function::__func<(.+?), std::__2::allocator<\1>, void \(\)>::operator\(\)\(\)$", name)
        if found and found.group(1) + "::operator()() const" in known:
            calls.append(found.group(1) + "::operator()() const")
    return calls


def main():
    out, added, command = sys.argv[1], sys.argv[2], sys.argv[sys.argv.index("--") + 1:]
    link = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    names = []
    for line in link.stdout.splitlines():
        found = re.match(r"\[asyncify\] (.+) can change the state due to ", line)
        if found:
            names.append(found.group(1))
        elif not line.startswith("[asyncify]"):
            print(line)
    if link.returncode:
        sys.exit(link.returncode)
    unescaped = [re.sub(r"\\([0-9a-f]{2})", lambda code: "*" if code.group(1) == "2c" else chr(int(code.group(1), 16)), name)
                 for name in names]
    unescaped += lambda_calls(linked_names(command))
    with open(added) as extra:
        patterns = [line.strip() for line in extra if line.strip() and not line.startswith("#")]
    # (a name that a pattern covers is left to it: the same code may bear another name in the real link)
    covered = [re.compile(".*".join(map(re.escape, pattern.split("*"))) + "$") for pattern in patterns]
    unescaped = [name.replace(",", "*") for name in unescaped if not any(match.match(name) for match in covered)]
    unescaped += patterns
    with open(out, "w") as listed:
        listed.writelines(name + "\n" for name in sorted(set(unescaped)))


if __name__ == "__main__":
    main()
