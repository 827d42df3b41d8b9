"""The mutation run behind scripts/mutate.

Every function defined in the module's folders (the class's members, the helpers of its rooms,
inline functions of their headers, file-local functions included) is found in the syntax tree
that libclang builds from the compile commands of a build of its own (build/mutate). One at a
time, its body is replaced by a plain default: an empty body for what returns nothing, otherwise
the return of a value-initialised result, or, where that does not compile, the next plain
default that does (*this, a static value, a value made from nullptr). The native suite is then
rebuilt incrementally and run: a mutant it fails (a failed test, a crash or a hang) is caught,
one it passes survived, and one for which no default compiles did not build. Defaulted and
deleted functions have no body and are left out; lambdas are part of the body around them.

The mutants are made in a copy of the tree (build/mutate/tree, brought up to date with the tree
at the start of each run, so that only what changed is rebuilt), never in the tree itself, which
may be edited, built and committed meanwhile. In the copy, every file is written back after its
mutant and when the run is stopped; a mutant left there by a run that was killed outright is
replaced by the next run's update.
"""

import argparse
import fcntl
import glob
import os
import shutil
import signal
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

import clang.cindex as ci

ROOT = Path(__file__).resolve().parents[2]
FOLDERS = ("module", "core", "machine", "graphics", "dllcheck", "network", "fileversion")
WORK = ROOT / "build" / "mutate"
TREE = WORK / "tree"  # the copy the mutants are made in
BUILD = WORK / "build"
SUITE = BUILD / "bin" / "unit_tests"
NOT_COPIED = {"build", ".git"}  # at the top of the tree
SUITE_TIMEOUT = 120  # seconds; a mutant that hangs the suite counts as caught

FUNCTIONS = {
    ci.CursorKind.FUNCTION_DECL,
    ci.CursorKind.CXX_METHOD,
    ci.CursorKind.CONSTRUCTOR,
    ci.CursorKind.DESTRUCTOR,
    ci.CursorKind.CONVERSION_FUNCTION,
    ci.CursorKind.FUNCTION_TEMPLATE,
}


@dataclass
class Mutant:
    path: str  # relative to the top of the tree
    line: int
    name: str
    start: int  # byte offsets of the body, braces included
    end: int
    bodies: list = field(default_factory=list)  # replacements to try, in order

    def where(self):
        return f"{self.path}:{self.line}"


def run(command, log=None, timeout=None):
    """The exit code of a command whose output goes to `log` (or is kept), and that output."""
    try:
        done = subprocess.run(command, cwd=BUILD if BUILD.exists() else ROOT, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired as expired:
        return None, (expired.stdout or b"").decode(errors="replace")
    output = done.stdout.decode(errors="replace")
    if log is not None:
        log.write_text(output)
    return done.returncode, output


def in_folders(path):
    relative = os.path.relpath(os.path.realpath(path), TREE)
    return relative.split(os.sep)[0] in FOLDERS, relative


def update_copy():
    """Makes the copy hold exactly the tree's files; a file is written only when it differs, so
    the copy's build stays incremental."""
    wanted = set()
    for folder, subfolders, files in os.walk(ROOT):
        here = Path(folder)
        if here == ROOT:
            subfolders[:] = [name for name in subfolders if name not in NOT_COPIED]
        subfolders[:] = [name for name in subfolders if name != "__pycache__"]
        for name in files:
            source = here / name
            relative = source.relative_to(ROOT)
            wanted.add(relative)
            target = TREE / relative
            content = source.read_bytes()
            if not target.is_file() or target.read_bytes() != content:
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_bytes(content)
                shutil.copymode(source, target)
    for folder, _, files in os.walk(TREE, topdown=False):
        for name in files:
            target = Path(folder) / name
            if target.relative_to(TREE) not in wanted:
                target.unlink()
        if not os.listdir(folder) and Path(folder) != TREE:
            os.rmdir(folder)


def resource_dir():
    """libclang's own headers (stddef.h and the like), which it needs to parse the standard library."""
    found = sorted(glob.glob("/usr/lib/llvm-14/lib/clang/*/include"))
    return os.path.dirname(found[-1]) if found else None


def parse_arguments(command):
    """The compile command of one source without the compiler, the output and the source."""
    arguments, skip = [], False
    for argument in list(command.arguments)[1:]:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument not in ("-c", command.filename):
            arguments.append(argument)
    resources = resource_dir()
    return arguments + (["-resource-dir", resources] if resources else [])


def qualified_name(cursor):
    parts, parent = [cursor.spelling], cursor.semantic_parent
    while parent is not None and parent.kind != ci.CursorKind.TRANSLATION_UNIT:
        if parent.spelling:  # an anonymous namespace has none
            parts.append(parent.spelling)
        parent = parent.semantic_parent
    return "::".join(reversed(parts))


def spelled(type_):
    return type_.spelling.replace("(anonymous namespace)::", "")


def default_bodies(cursor):
    """The plain defaults for a function, the first one that compiles being the mutant."""
    result = cursor.result_type
    if cursor.kind in (ci.CursorKind.CONSTRUCTOR, ci.CursorKind.DESTRUCTOR) or result.kind == ci.TypeKind.VOID:
        return ["{}"]
    if result.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        pointee = result.get_pointee()
        return ["{ return *this; }", "{ static %s qor_mutant{}; return qor_mutant; }" % spelled(pointee)]
    return ["{ return {}; }", "{ return %s(); }" % spelled(result), "{ return %s(nullptr); }" % spelled(result)]


def find_mutants():
    database = ci.CompilationDatabase.fromDirectory(str(BUILD))
    index = ci.Index.create()
    mutants = {}
    for command in database.getAllCompileCommands():
        inside, _ = in_folders(command.filename)
        if not inside:
            continue
        unit = index.parse(command.filename, args=parse_arguments(command))
        errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
        if errors:
            sys.exit(f"mutate: cannot parse {command.filename}: {errors[0]}")
        for cursor in unit.cursor.walk_preorder():
            if cursor.kind not in FUNCTIONS or not cursor.is_definition() or cursor.location.file is None:
                continue
            inside, path = in_folders(cursor.location.file.name)
            body = next((c for c in cursor.get_children() if c.kind == ci.CursorKind.COMPOUND_STMT), None)
            if not inside or body is None:
                continue
            start, end = body.extent.start.offset, body.extent.end.offset
            text = (TREE / path).read_bytes()
            if text[start:start + 1] != b"{" or text[end - 1:end] != b"}":
                continue  # defaulted: no body of its own
            bodies = default_bodies(cursor)
            if b"".join(text[start:end].split()) == "".join(bodies[0].split()).encode():
                continue  # the body is the default already (a constructor whose work is its initialisers)
            key = (path, start)
            if key not in mutants:
                mutants[key] = Mutant(path, body.extent.start.line, qualified_name(cursor), start, end, bodies)
    return [mutants[key] for key in sorted(mutants)]


class Copy:
    """The files of the copy under mutation, written back after each mutant."""

    def __init__(self):
        self.originals = {}

    def mutate(self, mutant, body):
        original = self.originals.setdefault(mutant.path, (TREE / mutant.path).read_bytes())
        (TREE / mutant.path).write_bytes(original[:mutant.start] + body.encode() + original[mutant.end:])

    def restore(self, path):
        (TREE / path).write_bytes(self.originals[path])

    def restore_all(self):
        for path in self.originals:
            self.restore(path)
        self.originals.clear()


def build(jobs):
    code, _ = run(["cmake", "--build", str(BUILD), "--target", "unit_tests", "--parallel", str(jobs)],
                  log=BUILD / "last-build.log")
    return code == 0


def run_suite():
    """None when the suite passes; otherwise what failed it."""
    code, output = run([str(SUITE), "--gtest_fail_fast", "--gtest_brief=1"], timeout=SUITE_TIMEOUT)
    if code == 0:
        return None
    if code is None:
        return "timed out"
    failed = [line.split()[3] for line in output.splitlines() if line.startswith("[  FAILED  ] ") and
              len(line.split()) > 3 and "." in line.split()[3]]
    return f"by {failed[0]}" if failed else f"crashed (exit {code})"


def stop(*_):
    """Ctrl-C, SIGTERM and a closed terminal end the run through the `finally` that restores the
    copy (also when the run was started with SIGINT ignored, as a background job is)."""
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description="Mutation run of the native suite.")
    parser.add_argument("patterns", nargs="*", help="only mutants whose file:line or name contains one of these")
    parser.add_argument("--jobs", type=int, default=6, help="parallel build jobs (default 6)")
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    options = parser.parse_args()

    WORK.mkdir(parents=True, exist_ok=True)
    # One run at a time: the lock goes with the process, however it ends.
    lock = open(WORK / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("mutate: another run is in progress on this tree")
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)
    copy = Copy()
    try:
        update_copy()
        return mutate_all(copy, options)
    except KeyboardInterrupt:
        print("mutate: interrupted", flush=True)
        return 130
    finally:
        copy.restore_all()


def mutate_all(copy, options):
    code, output = run(["cmake", "-S", str(TREE), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Debug",
                        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"], log=BUILD / "configure.log")
    if code != 0:
        sys.exit(f"mutate: configuring {BUILD} failed:\n{output[-3000:]}")

    mutants = [m for m in find_mutants()
               if not options.patterns or any(p in m.where() or p in m.name for p in options.patterns)]
    if options.list:
        for mutant in mutants:
            print(f"{mutant.where():40} {mutant.name}")
        print(f"{len(mutants)} mutants")
        return 0

    if not build(options.jobs):
        sys.exit(f"mutate: the tree does not build (log: {BUILD / 'last-build.log'})")
    failure = run_suite()
    if failure is not None:
        sys.exit(f"mutate: the suite fails without a mutant ({failure})")

    tally = {"caught": 0, "survived": 0, "did not build": 0}
    for mutant in mutants:
        outcome, detail = "did not build", ""
        for body in mutant.bodies:
            copy.mutate(mutant, body)
            if build(options.jobs):
                failure = run_suite()
                outcome, detail = ("caught", failure) if failure else ("survived", body)
                break
        copy.restore(mutant.path)
        tally[outcome] += 1
        print(f"{outcome:14} {mutant.where():40} {mutant.name}  {detail}", flush=True)
    print(f"{len(mutants)} mutants: {tally['caught']} caught, {tally['survived']} survived, "
          f"{tally['did not build']} did not build")
    return 0 if tally["caught"] == len(mutants) else 1


if __name__ == "__main__":
    sys.exit(main())
