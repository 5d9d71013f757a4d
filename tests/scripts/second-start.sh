#!/usr/bin/env bash
# A second scripts/run.sh with nothing to install and nothing changed does
# little before the window shows: install-deps.sh asks dpkg once for every
# package (not once a package) and installs only what is missing, and
# build.sh configures build/ only when it is not configured yet. The
# programs the scripts call are stand-ins that write down how they were
# called; nothing is installed or built.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fakes="$work/bin"
mkdir -p "$fakes"
calls="$work/calls"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in that logs its name and arguments.
fake() {
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n%s\n' "$1" "$calls" "${2:-}" > "$fakes/$1"
  chmod +x "$fakes/$1"
}
# dpkg-query says every package it is asked about is installed, except those
# named in $work/absent.
fake dpkg-query 'for p in "${@:3}"; do grep -qxF "$p" "'"$work"'/absent" 2>/dev/null || echo "$p install ok installed"; done'
fake locale 'printf "C\nC.utf8\nen_US.utf8\npt_BR.utf8\n"'
fake apt-get
fake localedef
fake sudo '"$@"'
fake cmake

count() { grep -c "^$1" "$calls" || true; }

# Everything installed: one question, nothing installed.
: > "$calls"
: > "$work/absent"
PATH="$fakes:$PATH" bash "$source_dir/scripts/install-deps.sh" > /dev/null
[ "$(count dpkg-query)" = 1 ] || fail "dpkg-query asked $(count dpkg-query) times, not once"
[ "$(count apt-get)" = 0 ] || fail "apt-get ran with everything installed"
[ "$(count localedef)" = 0 ] || fail "localedef ran with both locales there"

# One package missing: that one is installed, and only it.
: > "$calls"
echo qpdf > "$work/absent"
PATH="$fakes:$PATH" bash "$source_dir/scripts/install-deps.sh" > /dev/null
grep -qx "apt-get install -y -q --no-install-recommends qpdf" "$calls" ||
  fail "not only qpdf installed: $(grep apt-get "$calls" | tr '\n' ';')"

# build.sh in a copy of the scripts folder, with build/ as each case leaves it.
tree="$work/tree"
mkdir -p "$tree/scripts"
cp "$source_dir/scripts/build.sh" "$tree/scripts/"
build() {
  : > "$calls"
  PATH="$fakes:$PATH" bash "$tree/scripts/build.sh" visualizador-xml > /dev/null
}
configures() { grep -q "^cmake -S \. -B build" "$calls"; }
builds() { grep -qx "cmake --build build -j[0-9]* --target visualizador-xml" "$calls"; }

build
configures || fail "no configure of a missing build/"
builds || fail "no build after a configure"
mkdir -p "$tree/build"
printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n' > "$tree/build/CMakeCache.txt"
touch "$tree/build/Makefile"
build
configures && fail "configured an already configured build/"
builds || fail "no build of a configured build/"
printf 'CMAKE_BUILD_TYPE:STRING=Debug\n' > "$tree/build/CMakeCache.txt"
build
configures || fail "no configure of a build/ of another type"
printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n' > "$tree/build/CMakeCache.txt"
rm "$tree/build/Makefile"
build
configures || fail "no configure of a build/ whose configure did not end"

# run.sh in a copy of the checkout whose scripts and program are stand-ins:
# it builds the first time, not again while nothing changes, and again once
# a file or a folder's list of files changes.
printf '#!/usr/bin/env bash\necho "install-deps" >> "%s"\n' "$calls" > "$tree/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\necho "build $*" >> "%s"\nmkdir -p build/app\nprintf "#!/bin/sh\\necho program >> %s\\n" > build/app/visualizador-xml\nchmod +x build/app/visualizador-xml\n' \
  "$calls" "$calls" > "$tree/scripts/build.sh"
cp "$source_dir/scripts/run.sh" "$tree/scripts/"
chmod +x "$tree/scripts/"*.sh
rm -rf "$tree/build"
mkdir -p "$tree/app"
echo 'int main() {}' > "$tree/app/main.cpp"
run() {
  : > "$calls"
  bash "$tree/scripts/run.sh" > /dev/null
  grep -qx "program" "$calls" || fail "run.sh did not start the program ($1)"
}
built() { grep -qx "build visualizador-xml" "$calls"; }
run "first start"
built || fail "no build at the first start"
run "second start"
built && fail "built again with nothing changed"
sleep 1  # a later time than the mark's, on any file system
echo '// changed' >> "$tree/app/main.cpp"
run "a source changed"
built || fail "no build after a source changed"
run "after that build"
built && fail "built again after the build of the change"
sleep 1
rm "$tree/app/main.cpp"
run "a source removed"
built || fail "no build after a source was removed"
sleep 1
touch "$tree/build/made-by-the-build"
run "build/ changed"
built && fail "built again for a change under build/"

[ "$failures" = 0 ] && echo "second start: all checks hold"
exit "$failures"
