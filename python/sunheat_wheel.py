"""Builds the sunheat Python package for pip: the library and the extension
by the project's CMake build, for the interpreter that runs this (the one
pip installs into), then the package's files as a wheel with its metadata.
Nothing is fetched: the build needs CMake, a C++ compiler and Python's
headers, the package needs numpy and pandas where it runs.

pip calls build_wheel (pip install ., pip wheel .), build_sdist and the
metadata hooks (PEP 517); the tree's pyproject.toml names this module.
"""
import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAME = "sunheat"


def _version():
    """The project's version, whose one owner is CMakeLists.txt."""
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as cmake:
        found = re.search(r"project\(\s*sunheat\s+VERSION\s+([0-9.]+)", cmake.read())
    if found is None:
        raise RuntimeError("CMakeLists.txt: no project(sunheat VERSION ...)")
    return found.group(1)


def _metadata():
    return (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {_version()}\n"
        "Summary: The sunheat model: the hourly temperature of a surface warmed by the sun, to the bit\n"
        "License: MIT\n"
        "Requires-Python: >=3.9\n"
        "Requires-Dist: numpy\n"
        "Requires-Dist: pandas\n"
    )


def _tag():
    """This interpreter's tag (cp311-cp311-linux_x86_64): the extension is
    built for it alone."""
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{interpreter}{sys.abiflags}-{platform}"


def _dist_info():
    return f"{NAME}-{_version()}.dist-info"


def _build(build_dir):
    """The package folder as the CMake build lays it out, built for this
    interpreter; the build's output shown only when it fails."""
    configure = ["cmake", "-S", SOURCE, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                 f"-DPython3_EXECUTABLE={sys.executable}"]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    for command in (configure, ["cmake", "--build", build_dir, "--target", "sunheat_python"]):
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
        if done.returncode != 0:
            sys.stderr.write(done.stdout)
            raise RuntimeError(f"{' '.join(command)}: status {done.returncode}")
    package = os.path.join(build_dir, "python", NAME)
    if not any(name.startswith("_sunheat") for name in os.listdir(package)):
        raise RuntimeError(f"{package}: no extension was built (are Python's headers installed?)")
    return package


def _record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{path},sha256={digest},{len(data)}\n"


def _write_metadata(folder):
    info = os.path.join(folder, _dist_info())
    os.makedirs(info, exist_ok=True)
    with open(os.path.join(info, "METADATA"), "w", encoding="utf-8") as metadata:
        metadata.write(_metadata())
    with open(os.path.join(info, "WHEEL"), "w", encoding="utf-8") as wheel:
        wheel.write(f"Wheel-Version: 1.0\nGenerator: sunheat_wheel\nRoot-Is-Purelib: false\nTag: {_tag()}\n")
    return os.path.basename(info)


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _write_metadata(metadata_directory)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    name = f"{NAME}-{_version()}-{_tag()}.whl"
    with tempfile.TemporaryDirectory(prefix="sunheat-wheel-") as scratch:
        package = _build(os.path.join(scratch, "build"))
        info = _write_metadata(os.path.join(scratch, "metadata"))
        files = []
        for entry in sorted(os.listdir(package)):
            path = os.path.join(package, entry)
            if os.path.isfile(path) and (entry.endswith((".py", ".pyi", ".typed")) or entry.startswith("_sunheat")):
                files.append((f"{NAME}/{entry}", path))
        for entry in ("METADATA", "WHEEL"):
            files.append((f"{info}/{entry}", os.path.join(scratch, "metadata", info, entry)))
        record = ""
        with zipfile.ZipFile(os.path.join(wheel_directory, name), "w", zipfile.ZIP_DEFLATED) as wheel:
            for archived, path in files:
                with open(path, "rb") as source:
                    data = source.read()
                wheel.writestr(archived, data)
                record += _record_line(archived, data)
            record += f"{info}/RECORD,,\n"
            wheel.writestr(f"{info}/RECORD", record)
    return name


def _source_files():
    """The tree's files as git knows them; else every file outside the
    build folders and git's own."""
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z"], capture_output=True, check=False)
    if listed.returncode == 0 and listed.stdout:
        return [name for name in listed.stdout.decode("utf-8").split("\0") if name]
    found = []
    for folder, folders, names in os.walk(SOURCE):
        folders[:] = [f for f in folders if f not in (".git", "build") and not f.startswith("build-")]
        found += [os.path.relpath(os.path.join(folder, name), SOURCE) for name in names]
    return sorted(found)


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{_version()}"
    name = f"{base}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz", format=tarfile.PAX_FORMAT) as archive:
        for relative in _source_files():
            archive.add(os.path.join(SOURCE, relative), arcname=f"{base}/{relative}", recursive=False)
        information = _metadata().encode("utf-8")
        entry = tarfile.TarInfo(f"{base}/PKG-INFO")
        entry.size = len(information)
        archive.addfile(entry, io.BytesIO(information))
    return name
