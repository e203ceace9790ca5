#!/usr/bin/env bash
# install_check.sh BUILD_DIR: installs the build into a scratch DESTDIR with the
# prefix /usr, as the Debian package does, and checks what arrived.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr > "$scratch/install.log"
root="$scratch/root"

for f in usr/bin/orvelta usr/bin/orvelta-db \
         usr/share/applications/orvelta.desktop \
         usr/share/icons/hicolor/scalable/apps/orvelta.svg \
         usr/share/icons/hicolor/128x128/apps/orvelta.png \
         usr/share/orvelta/baglanti.ini usr/share/orvelta/orvelta.ini; do
    [ -f "$root/$f" ] || fail "kurulmadı: /$f"
done
[ -x "$root/usr/bin/orvelta" ] || fail "/usr/bin/orvelta çalıştırılabilir değil"

# Only the two programs: no test, benchmark or demo program.
extra="$(find "$root" -type f | grep -v -e '/usr/bin/orvelta$' -e '/usr/bin/orvelta-db$' \
         -e '/usr/share/applications/' -e '/usr/share/icons/' -e '/usr/share/orvelta/' || true)"
[ -z "$extra" ] || fail "beklenmeyen dosyalar kuruldu: $extra"

desktop-file-validate "$root/usr/share/applications/orvelta.desktop" || fail "masaüstü dosyası geçersiz"
grep -q '^Exec=orvelta$' "$root/usr/share/applications/orvelta.desktop" || fail "Exec satırı"
grep -q '^Icon=orvelta$' "$root/usr/share/applications/orvelta.desktop" || fail "Icon satırı"

# Installed, the tool reads baglanti.ini from the user's settings folder, not from
# beside itself: without one it says no database is named; with one it tries it.
export XDG_CONFIG_HOME="$scratch/config"
printf 'KOD;AD\n' > "$scratch/liste.csv"
set +e
out="$("$root/usr/bin/orvelta-db" import icd "$scratch/liste.csv" --dry-run 2>&1)"
set -e
grep -q "Veritabanı belirtilmemiş.*$XDG_CONFIG_HOME/orvelta/baglanti.ini" <<<"$out" || fail "ayarsız çalışma: $out"
mkdir -p "$XDG_CONFIG_HOME/orvelta"
printf '[ayar]\nbaglanti=%s\n' "$scratch/yok/klinik.fdb" > "$XDG_CONFIG_HOME/orvelta/baglanti.ini"
set +e
out="$("$root/usr/bin/orvelta-db" import icd "$scratch/liste.csv" --dry-run 2>&1)"
set -e
grep -q "Veritabanı belirtilmemiş" <<<"$out" && fail "kullanıcının baglanti.ini dosyası okunmadı: $out"
grep -q "yok/klinik.fdb" <<<"$out" || fail "kullanıcının veritabanı denenmedi: $out"
echo "kurulum denetimi tamam"
