#!/usr/bin/env bash
# The package installed as Python packages are, from this source tree and
# with nothing fetched: into a virtual environment over the system's
# packages (numpy, pandas) with pip install --no-build-isolation, and as a
# wheel that pip builds in its own isolated environment (the ordinary
# form), installed into a fresh environment. Each run from outside the
# tree: the package is the environment's, and the package's tests pass
# against it.
#   pip_install_test.sh PYTHON SOURCE_DIR   (the test's environment as
#   python_package's, less PYTHONPATH)
set -euo pipefail
python=$1
source=$2
"$python" -m pip --version > /dev/null 2>&1 || { echo "pip is not installed (Debian: python3-pip): skipped"; exit 77; }
"$python" -c "import ensurepip" 2> /dev/null || { echo "venv cannot make environments (Debian: python3-venv): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset PYTHONPATH
cd "$work"

installed() {  # ENVIRONMENT: where the environment's Python finds the package, then its version
  "$1/bin/python" -c 'import sunheat; print(sunheat.__file__); print(sunheat.__version__)'
}
where_and_version() {  # ENVIRONMENT LINE: that line of installed's, read whole (no reader leaves early)
  local printed
  printed=$(installed "$1")
  sed -n "$2p" <<< "$printed"
}

# From the source, over the system's packages.
"$python" -m venv --system-site-packages "$work/source-env"
"$work/source-env/bin/python" -m pip install --quiet --no-index --no-build-isolation "$source" > "$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; exit 1; }
where=$(where_and_version "$work/source-env" 1)
case "$where" in
  "$work/source-env/"*) echo "pip install --no-build-isolation: the package is the environment's ($where)" ;;
  *) echo "pip install --no-build-isolation: sunheat imported from $where"; exit 1 ;;
esac

# A wheel built as pip builds one by default (in an isolated environment:
# the build needs nothing from an index), into a fresh environment.
mkdir "$work/wheels"
"$work/source-env/bin/python" -m pip wheel --quiet --no-index --no-deps -w "$work/wheels" "$source" > "$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; exit 1; }
wheel=$(ls "$work/wheels"/sunheat-*.whl)
echo "built $(basename "$wheel")"
"$python" -m venv --system-site-packages "$work/wheel-env"
"$work/wheel-env/bin/python" -m pip install --quiet --no-index "$wheel" > "$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; exit 1; }
where=$(where_and_version "$work/wheel-env" 1)
case "$where" in
  "$work/wheel-env/"*) echo "the wheel installed: $where" ;;
  *) echo "the wheel's environment imports sunheat from $where"; exit 1 ;;
esac
[ "$(where_and_version "$work/wheel-env" 2)" = "$(where_and_version "$work/source-env" 2)" ]
"$work/wheel-env/bin/python" -m pytest -q -p no:cacheprovider "$source/tests/python/test_sunheat.py"
