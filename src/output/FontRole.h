#pragma once

#include "output/FontSpec.h"

#include <QList>
#include <QString>

// A named font of a report window: the report reads only its font.
struct FontRole {
    QString name;
    FontSpec font;
};

// Role names of the client report windows.
namespace RoleName {
inline const QString ReportTitle = QStringLiteral("ReportTitle");
inline const QString clientInformation = QStringLiteral("clientInformation");
inline const QString brokerInformation = QStringLiteral("brokerInformation");
inline const QString AgentInformation = QStringLiteral("AgentInformation");
inline const QString BodyHeader = QStringLiteral("BodyHeader");
inline const QString Body = QStringLiteral("Body");
inline const QString Totals = QStringLiteral("Totals");
inline const QString subTotals = QStringLiteral("subTotals");
// The compliance windows' six roles.
inline const QString reportheader = QStringLiteral("reportheader");
inline const QString brokerinfo = QStringLiteral("brokerinfo");
inline const QString agentinfo = QStringLiteral("agentinfo");
inline const QString bodyheader = QStringLiteral("bodyheader");
inline const QString reportbody = QStringLiteral("reportbody");
inline const QString productHeader = QStringLiteral("productHeader");
} // namespace RoleName

// Where a client report window's defaults differ from the common ones.
enum class FontRoleVariant {
    Standard,
    YearToDate, // subTotals bold
    VariableLifeUpdate, // broker and agent blocks in navy
};

// The font roles of one window, in a fixed order. A role keeps its default
// until the window's settings store holds another font for it.
class FontRoles {
public:
    static FontRoles clientReport(FontRoleVariant variant = FontRoleVariant::Standard);
    static FontRoles compliance();

    bool contains(const QString& name) const;
    // The role's font; an unknown name is a programming error and throws.
    const FontSpec& font(const QString& name) const;
    const FontSpec& defaultFont(const QString& name) const;
    void setFont(const QString& name, const FontSpec& font);
    void resetToDefaults() { roles_ = defaults_; }
    const QList<FontRole>& roles() const { return roles_; }

    // Compliance windows: the role of an item of the role list ("Report
    // Header" ...), and of a setReportFont code. Empty when out of range.
    static QString complianceListRole(int index);
    static QString complianceListCaption(int index);
    static QString complianceCodeRole(int code);

private:
    explicit FontRoles(QList<FontRole> defaults);
    int indexOf(const QString& name) const;

    QList<FontRole> defaults_;
    QList<FontRole> roles_;
};
