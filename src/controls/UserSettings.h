#pragma once
// The per-user settings that the program once kept under HKEY_CURRENT_USER: a key such as
// "Software\Varnelt" becomes a QSettings store of the user. On Windows it is that very
// registry key; elsewhere the organisation is the key's first part after "Software"
// ("Varnelt", in ~/.config/Varnelt.conf) and further parts name the application's file.

#include <QSettings>
#include <QString>

#include <memory>

namespace rr::controls {

std::unique_ptr<QSettings> userSettingsForKey(const QString& registryKey);

} // namespace rr::controls
