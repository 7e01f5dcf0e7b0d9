#!/usr/bin/env bash
# The commit-msg hook (scripts/hooks/commit-msg) on a table of messages: each passes or fails
# as the rule says, and a failure names what broke it. Then the hook installed by the set-up's
# step (scripts/install_hooks.sh) refuses commits and merges in a fresh repository and lets good
# ones through; the step leaves alone a copy without git, one inside another repository and a
# hooks path already set.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
hook="$repo/scripts/hooks/commit-msg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
long=$(printf 'x%.0s' {1..73})
fit=$(printf 'x%.0s' {1..72})
wide=$(printf 'é%.0s' {1..72})  # 72 characters, 144 bytes

# Each row: the expected outcome (pass, or the words a failure must print), then the message
# with \n for its line ends.
cases=(
  "pass|Read the roughness once\n\nThe check read it per case: 3 s -> 1 s on the grid."
  "pass|$fit\n\nA subject of 72 characters."
  "pass|$wide\n\nCharacters count, not bytes."
  "pass|trivial: fix a typo in a comment"
  "pass|Merge branch 'r83' into integ"
  "pass|Merge branch 'i93'"
  "pass|Merge main into r83e"
  "pass|Merge r83e: a case's results checks in one home"
  "pass|Merge r83e: a case's results checks in one home\n\nThe body may say more."
  "pass|Read the roughness once\n# a comment git drops\n\nThe body."
  "pass|\n\nRead the roughness once\n\nLeading blank lines are dropped.\n\n"
  "pass|Read the roughness once\n\nThe body.\n# ------------------------ >8 ------------------------\n$long"
  "pass|fixup! $long"
  "more than 72|$long\n\nA body."
  "no body|Read the roughness once"
  "no body|Read the roughness once\n\n# only comments below the subject"
  "no body|Merge the two readers into one"
  "no body|Merge: a merge that names no branch"
  "no body|Merge main into r83e and r83f"
  "more than 72|Merge r83e: $long"
  "not blank|Read the roughness once\nThe body follows at once."
  "more than 72|$long"
)
for row in "${cases[@]}"; do
  want=${row%%|*}
  printf '%b' "${row#*|}" >"$work/msg"
  rc=0
  out=$("$hook" "$work/msg" 2>&1) || rc=$?
  shown=$(head -c 60 "$work/msg" | tr '\n' '/')
  if [ "$want" = pass ]; then
    if [ $rc -ne 0 ]; then
      echo "FAIL: refused \"$shown\": $out"
      failures=$((failures + 1))
    fi
  elif [ $rc -eq 0 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAIL: \"$shown\" should fail with \"$want\" (exit $rc): $out"
    failures=$((failures + 1))
  fi
done

# Installed by the set-up (scripts/install_hooks.sh), in a repository of its own: the hook then
# refuses a commit and a merge that break the rule and lets good ones through, git's own merge
# message and the team's among them.
copy() {
  mkdir -p "$1/scripts/hooks"
  cp "$hook" "$1/scripts/hooks/"
  cp "$repo/scripts/install_hooks.sh" "$1/scripts/"
}
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1  # no hooks path of the machine's
git init -q "$work/repo"
copy "$work/repo"
cd "$work/repo"
git config user.name check
git config user.email check@localhost
scripts/install_hooks.sh >/dev/null
# commits MESSAGE...: whether git commits with these -m paragraphs (a line added to the file
# in $changed first).
changed=file
commits() {
  echo "$RANDOM" >>"$changed"
  git add "$changed"
  git commit -q "${@/#/-m}" 2>/dev/null
}
if commits "Add a file"; then
  echo "FAIL: the installed hook let a commit without a body through"
  failures=$((failures + 1))
fi
if ! commits "Add a file" "The body says why."; then
  echo "FAIL: the installed hook refused a good commit"
  failures=$((failures + 1))
fi
# merges MESSAGE: whether git merges a side branch with this message (empty: git's own).
merges() {
  local side="side$RANDOM" rc=0
  git checkout -q -b "$side"
  changed=$side commits "Change the side" "A body." || true
  git checkout -q -
  commits "Change the trunk" "A body." || true
  if [ -n "$1" ]; then git merge -q --no-ff -m "$1" "$side" >/dev/null 2>&1 || rc=$?
  else git merge -q --no-ff --no-edit "$side" >/dev/null 2>&1 || rc=$?; fi
  [ $rc -eq 0 ] || git merge --abort 2>/dev/null || true
  return $rc
}
for message in "" "Merge main into side" "Merge side: what it brings"; do
  if ! merges "$message"; then
    echo "FAIL: the installed hook refused the merge \"${message:-(git words it)}\""
    failures=$((failures + 1))
  fi
done
if merges "Merge the side work"; then
  echo "FAIL: the installed hook let a merge worded as no merge through without a body"
  failures=$((failures + 1))
fi

# "trivial: " in a commit: only for what no test can see. Each row: pass or refuse, the file,
# its text before and after the change (\n a line end).
trivial=(
  'pass|doc.md|# Notes\nA typo hre.\n|# Notes\nA typo here.\n'
  'pass|a.cpp|int f() { return 1; }  // one\n|// The one.\nint f() {\n    return 1;  // one\n}\n'
  'pass|b.h|#define TWICE(x) ((x) * 2)\nconst char* kName = "a  b";\n|#define TWICE(x)   ((x) * 2)\n/* the name */ const char*   kName = "a  b";\n'
  'refuse|c.cpp|constexpr int kSize = 65'"'"'536;\n|constexpr int kSize = 16'"'"'384;\n'
  'refuse|d.cpp|const char* kText = "a  b";\n|const char* kText = "a b";\n'
  'refuse|e.h|#define ONE 1\nint x = ONE;\n|#define ONE 1 int x = ONE;\n'
  'refuse|CMakeLists.txt|set(A 1)\n|set(A  1)\n'
)
for row in "${trivial[@]}"; do
  IFS='|' read -r want file before after <<<"$row"
  printf '%b' "$before" >"$file"
  git add "$file"
  git commit -q -m "Add $file" -m "Its first text." || true
  printf '%b' "$after" >"$file"
  git add "$file"
  rc=0
  out=$(git commit -q -m "trivial: change $file" 2>&1) || rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: a trivial change of $file refused: $out"
    failures=$((failures + 1))
  elif [ "$want" = refuse ] && { [ $rc -eq 0 ] || ! grep -qF "changes $file" <<<"$out"; }; then
    echo "FAIL: a trivial change of $file that a test can see went through (exit $rc): $out"
    failures=$((failures + 1))
    git reset -q --soft HEAD^ 2>/dev/null || true
  fi
  git reset -q --hard
done
# With -a git hands the hook an index of its own: the change is judged all the same.
echo "int kept = 2;" >a.cpp
if git commit -q -a -m "trivial: a value by commit -a" 2>/dev/null; then
  echo "FAIL: a trivial change of a value by commit -a went through"
  failures=$((failures + 1))
fi
git reset -q --hard

# The set-up's step changes nothing where the sources are no checkout of their own, and keeps a
# hooks path git already has. Each row: the case, then what core.hooksPath must be after it.
copy "$work/plain"
if ! (cd "$work/plain" && scripts/install_hooks.sh >/dev/null 2>&1) || [ -e "$work/plain/.git" ]; then
  echo "FAIL: the set-up's step failed or made a repository in a copy without git"
  failures=$((failures + 1))
fi
git init -q "$work/outer"
copy "$work/outer/sources"
git init -q "$work/own"
copy "$work/own"
git -C "$work/own" config core.hooksPath .githooks
note=$(cd "$work/own" && scripts/install_hooks.sh 2>&1 >/dev/null) || true
(cd "$work/outer/sources" && scripts/install_hooks.sh >/dev/null 2>&1) || true
(cd "$work/repo" && scripts/install_hooks.sh >/dev/null 2>&1) || true
for row in "outer|" "own|.githooks" "repo|scripts/hooks"; do
  got=$(git -C "$work/${row%%|*}" config --get core.hooksPath || true)
  if [ "$got" != "${row#*|}" ]; then
    echo "FAIL: core.hooksPath of $work/${row%%|*} is \"$got\", not \"${row#*|}\""
    failures=$((failures + 1))
  fi
done
if ! grep -qF 'git'"'"'s core.hooksPath is ".githooks"' <<<"$note"; then
  echo "FAIL: the set-up's step kept another hooks path without saying so: $note"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures cases of the commit message rule went wrong"
  exit 1
fi
echo "the commit message rule held in every case"
