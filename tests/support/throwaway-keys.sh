# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the tests that sign with OpenPGP keys made for the test alone:
#   throwaway_keys FOLDER WHO...   a new keyring in FOLDER (GNUPGHOME, exported) holding an ed25519
#                                  signing key for each WHO, valid a day, named WHO@tavrel.invalid
#   fingerprint WHO                that key's fingerprint
#   end_throwaway_keys             ends the gpg-agent that each such keyring started: gpg leaves
#                                  one running for as long as its home lasts, and longer
throwaway_homes=()
throwaway_keys() {
    export GNUPGHOME=$1
    shift
    mkdir -m 700 "$GNUPGHOME"
    throwaway_homes+=("$GNUPGHOME")
    local who
    for who in "$@"; do
        gpg --batch --passphrase '' --quick-gen-key "Tavrel $who <$who@tavrel.invalid>" ed25519 sign 1d 2>/dev/null
    done
}
end_throwaway_keys() {
    local home
    for home in "${throwaway_homes[@]}"; do gpgconf --homedir "$home" --kill all 2>/dev/null; done
    throwaway_homes=()
}
fingerprint() { gpg --batch --with-colons --list-keys "$1@tavrel.invalid" | awk -F: '/^fpr/ { print $10; exit }'; }
