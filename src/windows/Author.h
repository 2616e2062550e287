#pragma once

#include <QString>

// Who made the program and where to reach them: shown in the About box and
// the advert window, and the source of every address their links open.
namespace Author {
inline const QString name = QStringLiteral("Jan Przykładowy");
inline const QString mail = QStringLiteral("autor@example.org");
// The author's own site, with the page of free programs.
inline const QString firstHost = QStringLiteral("www.example.org");
inline const QString freewarePage = QStringLiteral("/gratis.html");
// The second site, named on the advert.
inline const QString secondHost = QStringLiteral("www.example.com");
// The maker's notice: its heading word and the text after it.
inline const QString noticeHeading = QStringLiteral("Copyright");
inline const QString notice = QStringLiteral("© 2026 by");
}  // namespace Author
