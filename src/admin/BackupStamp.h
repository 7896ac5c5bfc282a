#pragma once
// The backup-password stamp of a company (column `gdpr` of public.scheme_salarii).
//
// The stamp records the password that protects the restore of the company's backups without
// ever yielding it. Two forms exist:
//   - the form written now: a salted PBKDF2-HMAC-SHA256 digest in text form,
//       "$pbkdf2-sha256$<iterations>$<salt, Base64>$<digest, Base64>"
//     (it begins with "$", which is not a hexadecimal digit, so it can't be taken for the older
//     form; it holds no apostrophe, backslash, line break or surrounding blank, so the archive
//     header can carry it as it stands);
//   - the older form, found in existing databases and archives: the lowercase hexadecimal text
//     of the server's Base64 text (lines broken every 76 characters) of the password cast to
//     bytea. It is only ever verified, never written.
// An empty (or blank) stamp means the company has no backup password.
//
// Texts are UTF-8 (std::string), as everywhere in the window-free code.

#include <optional>
#include <string>

namespace rr::admin {

// The stamp to store for `password`: the salted form, with a fresh random salt each call; an
// empty password gives an empty stamp (no backup password).
std::string makeBackupStamp(const std::string& password);

// Whether `password` opens backups stamped with `stamp`. An empty or blank stamp needs no
// password (any password is accepted). The salted form is recomputed with the stamp's own salt
// and parameters; the older form is compared trimmed and in lower case. A stamp of neither form
// accepts nothing.
bool verifyBackupStamp(const std::string& stamp, const std::string& password);

// Whether the stamp is empty or blank (the company has no backup password).
bool backupStampIsEmpty(const std::string& stamp);

// Whether the stamp is of the older, hexadecimal form (after trimming).
bool isOldFormBackupStamp(const std::string& stamp);

// Whether the stamp's text may stand raw in an archive header line: no apostrophe, backslash,
// line break (CR or LF), other control character or surrounding blank.
bool backupStampTextIsSafe(const std::string& stamp);

// The older form computed from `password`, as the server computed it
// (encode(encode(cast(password as bytea), 'base64')::bytea, 'hex')). The cast reads the text as
// bytea input, so a password the server would refuse there (a lone backslash, a bad "\x" hex
// text) has no older form: std::nullopt. Kept for verifying and for making old-form test data.
std::optional<std::string> oldFormBackupStamp(const std::string& password);

} // namespace rr::admin
