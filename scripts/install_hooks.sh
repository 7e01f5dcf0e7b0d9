#!/usr/bin/env bash
# Makes git run the project's hooks (scripts/hooks: the commit-message rule, docs/MAINTAINING.md
# "Commit messages") in this checkout: sets core.hooksPath to scripts/hooks in the repository's
# own configuration, which every worktree of the clone shares. scripts/setup.sh runs it.
#
# It changes nothing where the sources are no git checkout of their own (a copy without git,
# or one lying inside another repository), and keeps a hooks path that git already has from
# any configuration, saying that the rule's hook does not run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
command -v git >/dev/null || exit 0
top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) || exit 0
[ "$(cd "$top" && pwd -P)" = "$root" ] || exit 0
current=$(git -C "$root" config --get core.hooksPath || true)
if [ -z "$current" ]; then
  git -C "$root" config core.hooksPath scripts/hooks
  echo "git: core.hooksPath set to scripts/hooks (the commit-message rule)"
elif [ "$(cd "$root" && cd -- "$current" 2>/dev/null && pwd -P)" != "$root/scripts/hooks" ]; then
  echo "note: git's core.hooksPath is \"$current\", so scripts/hooks/commit-msg does not run" \
    "(docs/MAINTAINING.md, \"Commit messages\")" >&2
fi
