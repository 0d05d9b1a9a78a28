# shellcheck shell=bash
# Sourced by the tests that sign with OpenPGP keys made for the test alone:
#   throwaway_keys FOLDER WHO...   a new keyring in FOLDER (GNUPGHOME, exported) holding an ed25519
#                                  signing key for each WHO, valid a day, named WHO@tavrel.invalid
#   fingerprint WHO                that key's fingerprint
throwaway_keys() {
    export GNUPGHOME=$1
    shift
    mkdir -m 700 "$GNUPGHOME"
    local who
    for who in "$@"; do
        gpg --batch --passphrase '' --quick-gen-key "Tavrel $who <$who@tavrel.invalid>" ed25519 sign 1d 2>/dev/null
    done
}
fingerprint() { gpg --batch --with-colons --list-keys "$1@tavrel.invalid" | awk -F: '/^fpr/ { print $10; exit }'; }
