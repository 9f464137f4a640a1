#!/usr/bin/env bash
# The program needs no toolkit library (wxWidgets, GTK, GDK, X11) to start; its desktop module does.
# Usage: needed_libraries_test.sh PROGRAM MODULE
set -euo pipefail
program="$1"
module="$2"
needed() { readelf --dynamic --wide "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
toolkit='^lib(wx_|gtk|gdk|X11)'

status=0
if needed "$program" | grep -E "$toolkit"; then
  echo "FAILED: $program needs the toolkit libraries above"
  status=1
fi
if ! needed "$module" | grep -qE '^libwx_gtk3u_core'; then
  echo "FAILED: $module does not need wxWidgets' core library"
  needed "$module"
  status=1
fi
exit "$status"
