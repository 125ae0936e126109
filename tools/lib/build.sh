# Configure-and-build for the tool scripts (POSIX sh; source it):
#
#   . "$ROOT/tools/lib/build.sh"
#   keldrum_build [--quiet] DIR [-DNAME=VALUE...] [TARGET...]
#
# Configures DIR from the repository's root when it holds no CMakeCache.txt
# yet or when options are given: a new folder is a release build unless the
# options name another type. Then builds the targets (everything when none
# is named) with two jobs at a low priority, as the machine is shared.
# --quiet keeps cmake's output to itself (errors still end the script with
# cmake's status when the caller runs under set -e).
keldrum_build() {
    _kb_quiet=""
    if [ "$1" = "--quiet" ]; then
        _kb_quiet=1
        shift
    fi
    _kb_dir=$1
    shift
    _kb_root=$(cd "$(dirname "$0")/.." && pwd)
    _kb_options=""
    _kb_targets=""
    for _kb_arg in "$@"; do
        case $_kb_arg in
        -D*) _kb_options="$_kb_options $_kb_arg" ;;
        *) _kb_targets="$_kb_targets --target $_kb_arg" ;;
        esac
    done
    if [ -n "$_kb_options" ] || [ ! -f "$_kb_dir/CMakeCache.txt" ]; then
        case $_kb_options in
        *-DCMAKE_BUILD_TYPE=*) ;;
        *) [ -f "$_kb_dir/CMakeCache.txt" ] || _kb_options="$_kb_options -DCMAKE_BUILD_TYPE=Release" ;;
        esac
        # shellcheck disable=SC2086  # the options are separate words
        if [ -n "$_kb_quiet" ]; then
            cmake -S "$_kb_root" -B "$_kb_dir" $_kb_options >/dev/null || return
        else
            cmake -S "$_kb_root" -B "$_kb_dir" $_kb_options || return
        fi
    fi
    # shellcheck disable=SC2086  # each target is --target NAME
    if [ -n "$_kb_quiet" ]; then
        nice -n 10 cmake --build "$_kb_dir" -j2 $_kb_targets >/dev/null
    else
        nice -n 10 cmake --build "$_kb_dir" -j2 $_kb_targets
    fi
}
