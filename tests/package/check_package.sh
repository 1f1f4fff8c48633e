#!/bin/sh
# Builds the Debian package from the finished build, checks what it holds and what it asks for,
# unpacks it into a scratch root and runs the installed command-line program from there.
#   check_package.sh CPackConfig.cmake EXPECTED_FILE_NAME lintian|no-lintian
set -eu
config=$1
expected=$2
checker=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/$expected
[ -f "$deb" ] || { ls "$work/out"; fail "no $expected"; }

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' >"$work/files"
for file in \
    /usr/bin/quorint /usr/bin/quorint-cli /usr/libexec/quorint/stashwell /usr/libexec/quorint/up \
    /usr/share/quorint/Demo.db /usr/share/quorint/Demo.ini \
    /usr/share/quorint/translations/qt_ro.qm \
    /usr/share/applications/ro.quorint.Quorint.desktop \
    /usr/share/metainfo/ro.quorint.Quorint.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/ro.quorint.Quorint.svg \
    /usr/share/icons/hicolor/16x16/apps/ro.quorint.Quorint.png \
    /usr/share/icons/hicolor/48x48/apps/ro.quorint.Quorint.png \
    /usr/share/icons/hicolor/256x256/apps/ro.quorint.Quorint.png \
    /usr/share/man/man1/quorint.1.gz /usr/share/man/man1/quorint-cli.1.gz \
    /usr/share/man/man1/stashwell.1.gz /usr/share/man/man1/up.1.gz \
    /usr/share/doc/quorint/copyright /usr/share/doc/quorint/changelog.gz; do
    grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
# Only the system's own tree: nothing for a user's home, /etc or /usr/local.
if grep -v -e '^/usr$' -e '^/usr/' -e '^/$' -e '^$' "$work/files"; then
    fail "files outside /usr"
fi
grep -q '^/usr/local' "$work/files" && fail "files under /usr/local"

dpkg-deb --ctrl-tarfile "$deb" | tar -t >"$work/control-files"
if grep -E 'preinst|postinst|prerm|postrm' "$work/control-files"; then
    fail "maintainer scripts"
fi

depends=$(dpkg-deb --field "$deb" Depends)
for needed in fonts-liberation libsqlcipher libqt6widgets6 libcurl libzip; do
    printf '%s\n' "$depends" | grep -q "$needed" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb --field "$deb" Architecture)" = amd64 ] || fail "architecture"
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no maintainer"
description=$(dpkg-deb --field "$deb" Description)
printf '%s\n' "$description" | grep -q "Quorint issues invoices" || fail "no English description"
printf '%s\n' "$description" | grep -q "Quorint emite facturi" || fail "no Romanian description"

# Debian's own checker, where it is installed: no error and no warning.
if [ "$checker" = lintian ] && command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || {
        cat "$work/lintian"
        fail "lintian"
    }
fi

# Stripped: the installed programs carry no debugging sections.
# Hardened as Debian builds its own programs; each one tells its version.
dpkg-deb -x "$deb" "$work/root"
version=$(dpkg-deb --field "$deb" Version)
for binary in usr/bin/quorint usr/bin/quorint-cli usr/libexec/quorint/stashwell \
    usr/libexec/quorint/up; do
    program=$(basename "$binary")
    binary=$work/root/$binary
    [ -x "$binary" ] || fail "$program is not executable"
    if readelf -S "$binary" | grep -q '\.debug_info'; then
        fail "$program is not stripped"
    fi
    # Control flow protection is compiled in, but Debian 12's C start files carry no CET
    # property, so no program linked there shows one (Debian's own curl and qpdf neither).
    # up is built with _FORTIFY_SOURCE like the others, but its few checkable libc calls have
    # sizes the compiler proves in bounds, so no checked variant is left for the tool to see.
    skip=--nocfprotection
    [ "$program" = up ] && skip="$skip --nofortify"
    if [ "$checker" = lintian ] && command -v hardening-check >/dev/null 2>&1; then
        # shellcheck disable=SC2086
        hardening-check $skip "$binary" >"$work/hardening" 2>&1 || {
            cat "$work/hardening"
            fail "$program is not hardened"
        }
    fi
    said=$(env -u QUORINT_SHARE_DIR -u QUORINT_HOME "$binary" --version) ||
        fail "$program --version failed"
    [ "$said" = "$program $version" ] || fail "$program --version said: $said"
done

# The installed program finds its shipped files beside itself and makes the home it is given.
home=$work/home
out=$(env -u QUORINT_SHARE_DIR -u QUORINT_HOME "$work/root/usr/bin/quorint-cli" --home "$home" companies) ||
    fail "the installed quorint-cli failed"
printf '%s\n' "$out" | grep -q "$(printf '\tFirma demo\tDemo')" || fail "no demo row in: $out"
[ -f "$home/db/Demo.db" ] || fail "the demo company was not copied into the home folder"
echo "ok: $(wc -l <"$work/files") paths, Depends: $depends"
