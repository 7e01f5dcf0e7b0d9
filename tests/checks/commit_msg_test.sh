#!/usr/bin/env bash
# The commit-msg hook (scripts/hooks/commit-msg) on a table of messages: each passes or fails
# as the rule says, and a failure names what broke it. Then the hook installed as the
# maintainers install it refuses a commit in a fresh repository and lets a good one through.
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
  "pass|Read the roughness once\n# a comment git drops\n\nThe body."
  "pass|\n\nRead the roughness once\n\nLeading blank lines are dropped.\n\n"
  "pass|Read the roughness once\n\nThe body.\n# ------------------------ >8 ------------------------\n$long"
  "pass|fixup! $long"
  "more than 72|$long\n\nA body."
  "no body|Read the roughness once"
  "no body|Read the roughness once\n\n# only comments below the subject"
  "no body|Merge the two readers into one"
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

# Installed as MAINTAINING.md says, in a repository of its own.
git init -q "$work/repo"
mkdir -p "$work/repo/scripts/hooks"
cp "$hook" "$work/repo/scripts/hooks/"
cd "$work/repo"
git config core.hooksPath scripts/hooks
git config user.name check
git config user.email check@localhost
echo a >file
git add file
if git commit -qm "Add a file" 2>/dev/null; then
  echo "FAIL: the installed hook let a commit without a body through"
  failures=$((failures + 1))
fi
if ! git commit -qm "Add a file" -m "The body says why." 2>/dev/null; then
  echo "FAIL: the installed hook refused a good commit"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures cases of the commit message rule went wrong"
  exit 1
fi
echo "the commit message rule held in every case"
