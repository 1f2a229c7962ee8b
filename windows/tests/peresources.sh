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

# Fails unless EXE carries the version details that every .exe of ours shares, with its own
# description and file name: has_our_details EXE DESCRIPTION VERSION.
has_our_details() {
    has_details "$1" "FileDescription=$2" "ProductName=Corvanta editors" \
        "CompanyName=Corvanta editors team" "FileVersion=$(four_parts "$3")" "ProductVersion=$3" \
        "OriginalFilename=$(basename "$1")" "LegalCopyright=Copyright © 2026 Corvanta editors team"
}

# Reads EXE's manifest into $manifest, and fails unless it names itself Corvanta.Editors.NAME
# with VERSION's four numbers, and Windows 10 and 11 as its systems: read_our_manifest EXE
# NAME VERSION.
read_our_manifest() {
    manifest="$(manifest_of "$1")"
    grep -qE "<assemblyIdentity [^>]*name=\"Corvanta\.Editors\.$2\" version=\"$(four_parts "$3")\"" \
        <<<"$manifest" || fail "$(basename "$1")'s manifest has no identity of its own with four numbers"
    grep -qF '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' <<<"$manifest" \
        || fail "$(basename "$1")'s manifest does not name Windows 10 and 11"
}
