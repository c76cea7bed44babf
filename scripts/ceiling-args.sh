# Sourced by the structure checks: reads [--list] [--lower] [ROOT] into
# list, lower and root, and finds ROOT/scripts/$ceiling_name, stopping the
# check when it is missing. Expects $check (the check's name for messages).
list=0
lower=0
while [ $# -gt 0 ]; do
  case "$1" in
    --list) list=1; shift ;;
    --lower) lower=1; shift ;;
    *) break ;;
  esac
done
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
ceiling_file="$root/scripts/$ceiling_name"
if [ ! -f "$ceiling_file" ]; then
  echo "$check: no ceiling in $ceiling_file" >&2
  exit 2
fi
scripts_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
