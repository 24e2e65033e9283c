/*
 * Builds the about box: a group holding the maker label, the program picture and the version line,
 * placed above a centred OK row that accepts the dialog. The size is fixed once at the end, after
 * every widget is in the layout, so the size hint already counts the version text.
 */
#include "AboutDialog.h"

#include "app/DialogParts.h"
#include "ui/AppIcons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Returns a centred label with a 13-pixel font and the given object name, so each label can be
// found by its name.
QLabel* centredLabel(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    auto* group = new QGroupBox;
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(centredLabel(QStringLiteral("BRENVOX"), QStringLiteral("lblMaker")));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setPixmap(AppIcons::pixmap(AppIcons::Glyph::Ledger, 96));
    picture->setAlignment(Qt::AlignCenter);
    // A stretch of 1 gives the picture any spare height in the group, so the labels keep their
    // natural height.
    groupLayout->addWidget(picture, 1);
    groupLayout->addWidget(centredLabel(versionText(), QStringLiteral("lblVersion")));

    QHBoxLayout* bottom = centredOkRow(this, QStringLiteral("OK"), QStringLiteral("OKButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(bottom);
    // Never smaller than its texts: a fixed size clipped the version line.
    setFixedSize(sizeHint().expandedTo(QSize(290, 252)));
}

// Static and fixed, so the version line can be read without building a dialog.
QString AboutDialog::versionText()
{
    return QStringLiteral("Version 2.1.2.0  Build Date: 5-22-2007");
}
