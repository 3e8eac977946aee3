#!/usr/bin/env bash
# Runs a command in a private mount namespace in which a pseudo-terminal's slave stands at
# /dev/ttyS0, so the program opens it as "COM1".
# Usage: scripts/with-com1.sh SLAVE -- CMD [ARG...]
# Exit status: the command's; 2 for bad use; 77 when this machine does not allow it (the
# reason goes to standard error), so tests can skip.
set -euo pipefail

if [ $# -lt 3 ] || [ "$2" != "--" ]; then
    echo "Usage: $0 SLAVE -- CMD [ARG...]" >&2
    exit 2
fi
slave=$1
shift 2
if [ ! -c "$slave" ]; then
    echo "with-com1: $slave is not a terminal device" >&2
    exit 2
fi

if [ "$(id -u)" -eq 0 ]; then
    ns=(unshare --mount --propagation private)
else
    ns=(unshare --map-root-user --mount --propagation private)
fi

if ! why=$("${ns[@]}" true 2>&1); then
    cat >&2 <<MSG
with-com1: no private mount namespace here: ${why:-unshare failed}
  Run as root, or allow unprivileged user namespaces
  (sysctl kernel.unprivileged_userns_clone=1, user.max_user_namespaces > 0; in a container,
  a seccomp or AppArmor profile that permits unshare).
MSG
    exit 77
fi

# Inside the namespace the bind mount is seen by nobody else and ends with the command.
inner=$(cat <<'INNER'
set -uo pipefail
slave=$1
shift
made=
if [ ! -e /dev/ttyS0 ]; then
    if ! touch /dev/ttyS0 2>/dev/null; then
        echo "with-com1: /dev/ttyS0 does not exist and cannot be created as a mount point" \
             "(that needs root); run as root once, or on a machine with a first serial port" >&2
        exit 77
    fi
    made=yes
fi
if ! why=$(mount --bind "$slave" /dev/ttyS0 2>&1); then
    echo "with-com1: cannot bind $slave over /dev/ttyS0: $why" >&2
    [ -n "$made" ] && rm -f /dev/ttyS0
    exit 77
fi
if [ -z "$made" ]; then
    exec "$@"
fi
# The mount point we made must not outlive the command; it can go once unmounted.
status=0
"$@" || status=$?
umount /dev/ttyS0 && rm -f /dev/ttyS0
exit "$status"
INNER
)
exec "${ns[@]}" bash -c "$inner" with-com1 "$slave" "$@"
