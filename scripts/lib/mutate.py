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

Every file is written back after its mutant. A copy of each file under mutation is kept in
build/mutate/pristine until the run ends, so a run that was killed outright is repaired at the
start of the next one.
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
BUILD = ROOT / "build" / "mutate"
PRISTINE = BUILD / "pristine"
SUITE = BUILD / "bin" / "unit_tests"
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
    relative = os.path.relpath(os.path.realpath(path), ROOT)
    return relative.split(os.sep)[0] in FOLDERS, relative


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
            text = (ROOT / path).read_bytes()
            if text[start:start + 1] != b"{" or text[end - 1:end] != b"}":
                continue  # defaulted: no body of its own
            key = (path, start)
            if key not in mutants:
                mutants[key] = Mutant(path, body.extent.start.line, qualified_name(cursor), start, end,
                                      default_bodies(cursor))
    return [mutants[key] for key in sorted(mutants)]


class Tree:
    """The files under mutation: written back after each mutant, and after a run that was killed."""

    def __init__(self):
        self.originals = {}

    def repair_leftovers(self):
        for saved in PRISTINE.rglob("*") if PRISTINE.exists() else []:
            if saved.is_file():
                target = ROOT / saved.relative_to(PRISTINE)
                target.write_bytes(saved.read_bytes())
                print(f"mutate: restored {target.relative_to(ROOT)} from an interrupted run")
        shutil.rmtree(PRISTINE, ignore_errors=True)

    def mutate(self, mutant, body):
        if mutant.path not in self.originals:
            original = (ROOT / mutant.path).read_bytes()
            self.originals[mutant.path] = original
            saved = PRISTINE / mutant.path
            saved.parent.mkdir(parents=True, exist_ok=True)
            saved.write_bytes(original)
        original = self.originals[mutant.path]
        (ROOT / mutant.path).write_bytes(original[:mutant.start] + body.encode() + original[mutant.end:])

    def restore(self, path):
        (ROOT / path).write_bytes(self.originals[path])

    def restore_all(self):
        for path in self.originals:
            self.restore(path)
            (PRISTINE / path).unlink(missing_ok=True)
        self.originals.clear()
        shutil.rmtree(PRISTINE, ignore_errors=True)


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
    tree (also when the run was started with SIGINT ignored, as a background job is)."""
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description="Mutation run of the native suite.")
    parser.add_argument("patterns", nargs="*", help="only mutants whose file:line or name contains one of these")
    parser.add_argument("--jobs", type=int, default=6, help="parallel build jobs (default 6)")
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    options = parser.parse_args()

    BUILD.mkdir(parents=True, exist_ok=True)
    # One run at a time: the lock goes with the process, however it ends.
    lock = open(BUILD / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("mutate: another run is in progress on this tree")
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)
    tree = Tree()
    try:
        tree.repair_leftovers()
        return mutate_all(tree, options)
    except KeyboardInterrupt:
        print("mutate: interrupted", flush=True)
        return 130
    finally:
        tree.restore_all()


def mutate_all(tree, options):
    code, output = run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Debug",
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
        sys.exit(f"mutate: the unmutated tree does not build (log: {BUILD / 'last-build.log'})")
    failure = run_suite()
    if failure is not None:
        sys.exit(f"mutate: the suite fails on the unmutated tree ({failure})")

    tally = {"caught": 0, "survived": 0, "did not build": 0}
    for mutant in mutants:
        outcome, detail = "did not build", ""
        for body in mutant.bodies:
            tree.mutate(mutant, body)
            if build(options.jobs):
                failure = run_suite()
                outcome, detail = ("caught", failure) if failure else ("survived", body)
                break
        tree.restore(mutant.path)
        tally[outcome] += 1
        print(f"{outcome:14} {mutant.where():40} {mutant.name}  {detail}", flush=True)
    print(f"{len(mutants)} mutants: {tally['caught']} caught, {tally['survived']} survived, "
          f"{tally['did not build']} did not build")
    return 0 if tally["caught"] == len(mutants) else 1


if __name__ == "__main__":
    sys.exit(main())
