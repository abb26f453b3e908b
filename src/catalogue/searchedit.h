#pragma once

#include <QLineEdit>

/// The stock search box: typed letters are folded to plain capitals as they are typed ("ığdır"
/// becomes "IGDIR"), so a search never depends on how the user spelled the Turkish letters.
/// Enter is reported by `returnPressed`, as in any line edit.
class SearchEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchEdit)

public:
    explicit SearchEdit(QWidget *parent = nullptr);

    /// Folds a typed character: ğüşöç/ĞÜŞİÖÇ to their plain letters, ı to I.
    static QChar foldKey(QChar c);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
