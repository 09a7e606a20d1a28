#pragma once
// Small look-ups the service clients share.
#include <QString>

namespace service {

// The code the service knows a stock by: the partner code of special.dat when the code is
// listed there, else the code itself.
// TODO(merge): fold into getSpecialRelationCode of the foundation.
QString specialRelationCode(const QString &code);

// Full-width letters, digits and the ideographic blank turned into their half-width forms.
// TODO(merge): fold into toHalfWidth of the foundation.
QString halfWidth(const QString &text);

} // namespace service
