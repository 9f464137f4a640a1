#!/usr/bin/env bash
# scripts/sign-windows with a throwaway self-signed certificate whose key has a password: the signed program
# carries a well-formed Authenticode signature by that certificate (its digest matches the file, and the chain
# verifies once the certificate is trusted), the password appears nowhere in the output, a wrong password
# fails and leaves the file as it was, and without a certificate the file is left untouched.
#   signing.sh SIGN_SCRIPT PROGRAM WORK_DIR
set -uo pipefail
sign="$1"
program="$2"
work="$3"
TEST_NAME=signing
source "$(dirname "$0")/wine_test_support.sh"
for tool in osslsigncode openssl; do
  command -v "$tool" > /dev/null || missing "$tool is not installed (scripts/setup-deps --test installs it)"
done
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
unset VEXLOR_SIGNING_CERT VEXLOR_SIGNING_KEY VEXLOR_SIGNING_PASSWORD VEXLOR_SIGNING_TIMESTAMP_URL
password="throwaway-$RANDOM-password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Vexlor throwaway signer" -keyout key.pem \
  -out cert.pem -passout "pass:$password" > openssl.log 2>&1 || fail "openssl made no certificate: $(cat openssl.log)"

cp "$program" unsigned.exe
bash "$sign" unsigned.exe > unsigned.log 2>&1 || fail "without a certificate the script failed: $(cat unsigned.log)"
cmp -s "$program" unsigned.exe || fail "without a certificate the file was changed"

cp "$program" signed.exe
cp "$program" second.exe
VEXLOR_SIGNING_CERT=cert.pem VEXLOR_SIGNING_KEY=key.pem VEXLOR_SIGNING_PASSWORD="$password" \
  bash "$sign" signed.exe second.exe > signed.log 2>&1 || fail "signing failed: $(cat signed.log)"
grep -qF -- "$password" signed.log && fail "the signing output shows the password"
osslsigncode verify -in signed.exe > verify.log 2>&1
grep -q "Subject: /CN=Vexlor throwaway signer" verify.log || fail "no signature by the certificate: $(cat verify.log)"
current="$(sed -n 's/^Current message digest *: *//p' verify.log)"
calculated="$(sed -n 's/^Calculated message digest *: *//p' verify.log)"
[[ -n "$current" && "$current" == "$calculated" ]] || fail "the signed digest does not match the file: $(cat verify.log)"
# Both files of one call are signed (the password reaches each).
for file in signed.exe second.exe; do
  osslsigncode verify -CAfile cert.pem -in "$file" > trusted.log 2>&1 ||
    fail "$file: the signature does not verify with its certificate trusted: $(cat trusted.log)"
done
[[ $failures -eq 0 ]] && echo "ok: signed by the throwaway certificate, and the signature verifies"

cp "$program" wrong.exe
if VEXLOR_SIGNING_CERT=cert.pem VEXLOR_SIGNING_KEY=key.pem VEXLOR_SIGNING_PASSWORD=not-the-password \
  bash "$sign" wrong.exe > wrong.log 2>&1; then
  fail "a wrong password signed the file"
fi
cmp -s "$program" wrong.exe || fail "a failed signing changed the file"
exit $((failures > 0))
