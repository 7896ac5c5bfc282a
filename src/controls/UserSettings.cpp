#include "controls/UserSettings.h"

#include <QRegularExpression>
#include <QStringList>

namespace rr::controls {

std::unique_ptr<QSettings> userSettingsForKey(const QString& registryKey)
{
    QStringList parts = registryKey.split(QRegularExpression(R"([\\/]+)"), Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>("HKEY_CURRENT_USER\\" + parts.join('\\'), QSettings::NativeFormat);
#else
    if (!parts.isEmpty() && parts.front().compare("Software", Qt::CaseInsensitive) == 0) parts.removeFirst();
    const QString organization = parts.isEmpty() ? QStringLiteral("Varnelt") : parts.takeFirst();
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, parts.join('/'));
#endif
}

} // namespace rr::controls
