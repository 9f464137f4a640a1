#!/bin/sh
# Stands in for a viewer: writes the number of its further arguments and each of them on a line of
# its own into the file named by its first argument (complete once the file appears).
out=$1
shift
printf '%s\n' "$#" "$@" > "$out.part" && mv "$out.part" "$out"
