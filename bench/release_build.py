"""The build a benchmark measures: a Release build (bench/build.sh), or the script stops."""
import os
import re
import sys


def release_build(directory):
    """The absolute build directory, once its CMake cache says Release; otherwise exits."""
    if not directory:
        sys.exit(f"usage: {sys.argv[0]} BUILD_DIR ...: a Release build made by bench/build.sh")
    build = os.path.abspath(directory)
    cache = os.path.join(build, "CMakeCache.txt")
    try:
        with open(cache) as f:
            found = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", f.read(), re.MULTILINE)
    except OSError:
        sys.exit(f"{build} is not a build: make one with bench/build.sh {directory}")
    kind = found.group(1).strip() if found else ""
    if kind != "Release":
        sys.exit(f"{build} is a {kind or 'default'} build; benchmarks measure Release: "
                 f"bench/build.sh BUILD_DIR")
    return build


def program(build, *path):
    """A program of the build, or exits saying how to build it."""
    found = os.path.join(build, *path)
    if not os.access(found, os.X_OK):
        sys.exit(f"{found} is missing: build it with bench/build.sh {build}")
    return found
