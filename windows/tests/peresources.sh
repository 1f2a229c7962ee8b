# What Windows shows of an .exe from its resources, read with wrestool: sourced by the tests of
# the zip and of the installer, which bring fail().

# The four numbers that Windows wants of a version such as 1.0: four_parts VERSION.
four_parts() { tr . '\n' <<<"$1.0.0.0" | head -n 4 | paste -sd .; }

# The manifest that Windows reads from EXE.
manifest_of() { wrestool -x --raw --type=24 --name=1 "$1"; }

# Fails unless EXE's version details (Properties > Details) hold each KEY=VALUE: each value is
# the line after its key once the resource is text.
has_details() {
    local exe="$1" details pair shown
    shift
    details="$(wrestool -x --raw --type=16 "$exe" | iconv -c -f UTF-16LE -t UTF-8 | tr -s '\0' '\n')"
    for pair in "$@"; do
        shown="$(sed -n "/${pair%%=*}\$/{n;p;q}" <<<"$details")"
        [ "$shown" = "${pair#*=}" ] \
            || fail "$(basename "$exe")'s ${pair%%=*} is \"$shown\", not \"${pair#*=}\""
    done
}
