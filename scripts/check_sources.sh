#!/usr/bin/env bash
# Source checks of the test command: every C++ file of src, tools, tests and bench, whether git
# tracks it yet or not (but for ignored ones), is formatted as .clang-format says, the files of
# src keep to their layers (scripts/check_layers.sh, which reads what the compiler read in the
# build in NOLV_BUILD_DIR: run it after a build), and the UI tests save pictures only through
# their support's helpers, and the Markdown files read as Markdown (scripts/check_markdown.sh).
# Prints the files that differ, the includes that break a layer rule and
# the pictures saved past the helpers, and fails when there is any.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check_sources: clang-format not found" >&2
  exit 1
fi
patterns=('src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp'
          'bench/*.h')
if listed=$(git ls-files --cached --others --exclude-standard -- "${patterns[@]}" 2>/dev/null); then
  # Files deleted but not yet staged are still listed.
  mapfile -t files < <(while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$listed" | sort -u)
else
  mapfile -t files < <(find src tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
status=0
log=$(mktemp)
((${#files[@]} == 0)) || "$format" --dry-run -Werror "${files[@]}" 2>"$log" || status=$?
if [ $status -ne 0 ]; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' "$log" | cut -d: -f1 | sort -u |
    sed 's/^/not formatted (clang-format -i): /' >&2
fi
rm -f "$log"
# A UI test saves a picture through tests/ui/ui_test_support.h (Shot and SaveShot check the
# window's layout; SavePicture is for a drawing, a plot or a page), never with save() itself.
# Every file counts, added to git or not.
if saves=$(grep -rnE --include='*.cpp' --include='*.h' '(\.|->)save\([^)]' tests/ui tests/ui_screen |
  grep -v '^tests/ui/ui_test_support\.h:'); then
  echo "$saves" | sed 's/^/picture saved past test::Shot: /' >&2
  status=1
fi
"$root/scripts/check_markdown.sh" || status=1
"$root/scripts/check_layers.sh" || status=1
exit $status
