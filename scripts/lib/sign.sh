# Authenticode signing for scripts/package (sourced; messages name it): SHA-256 signatures by osslsigncode from a
# .pfx, each verified after signing. The password reaches openssl and osslsigncode on file
# descriptor 3 only, never on a command line (which every user can read in ps) nor on disk.

QOR_SIGN_PFX=""
QOR_SIGN_TIMESTAMP=""
QOR_SIGN_PASSWORD_TEXT=""
QOR_SIGN_WORK=""
QOR_SIGN_LOG=""

# Takes the password from QOR_SIGN_PASSWORD_FILE (the file it names) or QOR_SIGN_PASSWORD, and
# takes both out of the environment so that nothing started later inherits them. Fails with a
# message, and the password unread, when neither is set or the file cannot be read.
qor_sign_read_password() {
  if [[ -n ${QOR_SIGN_PASSWORD_FILE:-} ]]; then
    [[ -f $QOR_SIGN_PASSWORD_FILE && -r $QOR_SIGN_PASSWORD_FILE ]] || {
      echo "scripts/package: QOR_SIGN_PASSWORD_FILE names no readable file" >&2
      return 1
    }
    # The first line, as openssl reads a password file (the last line may lack its newline).
    IFS= read -r QOR_SIGN_PASSWORD_TEXT <"$QOR_SIGN_PASSWORD_FILE" || true
  elif [[ -n ${QOR_SIGN_PASSWORD+set} ]]; then
    QOR_SIGN_PASSWORD_TEXT=$QOR_SIGN_PASSWORD
  else
    echo "scripts/package: --sign needs the password in QOR_SIGN_PASSWORD or in the file QOR_SIGN_PASSWORD_FILE names" >&2
    return 1
  fi
  unset QOR_SIGN_PASSWORD QOR_SIGN_PASSWORD_FILE
}

# Opens the .pfx $1 with the password (timestamp server $2, may be empty) and keeps its
# certificates beside the system's trusted roots, to verify each signature against; the log of
# every signing is $3. Fails with a message when the file does not open with this password.
# The caller removes the private folder with qor_sign_clean_up on every exit.
qor_sign_begin() {
  QOR_SIGN_PFX=$1 QOR_SIGN_TIMESTAMP=$2 QOR_SIGN_LOG=$3
  QOR_SIGN_WORK=$(mktemp -d) || return 1
  local certificates=$QOR_SIGN_WORK/certificates.pem
  # -legacy reads the older encryptions of .pfx files as well as the current ones.
  if ! openssl pkcs12 -legacy -in "$QOR_SIGN_PFX" -nokeys -passin fd:3 -out "$certificates" \
    3<<<"$QOR_SIGN_PASSWORD_TEXT" >>"$QOR_SIGN_LOG" 2>&1; then
    echo "scripts/package: $QOR_SIGN_PFX does not open with the password given (see $QOR_SIGN_LOG)" >&2
    return 1
  fi
  cat /etc/ssl/certs/ca-certificates.crt "$certificates" >"$QOR_SIGN_WORK/trusted.pem" 2>/dev/null ||
    cp "$certificates" "$QOR_SIGN_WORK/trusted.pem"
}

qor_sign_clean_up() {
  [[ -n $QOR_SIGN_WORK ]] && rm -rf "$QOR_SIGN_WORK"
  QOR_SIGN_WORK=""
  QOR_SIGN_PASSWORD_TEXT=""
}

# Signs the PE or MSI file $1 in place (SHA-256, timestamped when a server was given), then
# verifies the signature; the file is replaced only by a signed copy that verifies.
qor_sign_file() {
  local file=$1 signed=$QOR_SIGN_WORK/signed
  local timestamp=()
  [[ -n $QOR_SIGN_TIMESTAMP ]] && timestamp=(-ts "$QOR_SIGN_TIMESTAMP")
  rm -f "$signed"
  echo "== sign $file" >>"$QOR_SIGN_LOG"
  osslsigncode sign -pkcs12 "$QOR_SIGN_PFX" -readpass /dev/fd/3 -h sha256 -n QORDumpConfig \
    "${timestamp[@]}" -in "$file" -out "$signed" 3<<<"$QOR_SIGN_PASSWORD_TEXT" >>"$QOR_SIGN_LOG" 2>&1 &&
    qor_verify_signature "$signed" "$QOR_SIGN_WORK/trusted.pem" >>"$QOR_SIGN_LOG" 2>&1 &&
    mv "$signed" "$file" || {
    echo "scripts/package: $file could not be signed (see $QOR_SIGN_LOG)" >&2
    return 1
  }
}

# Succeeds when the file $1 carries an intact signature by a certificate that chains to one in
# the PEM file $2.
qor_verify_signature() {
  osslsigncode verify -CAfile "$2" -in "$1"
}
