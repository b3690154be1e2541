#pragma once
// A text box's character filter: an edit (a key typed, a paste, a drop) that would leave a
// character the box does not take is refused whole. Deleting always works.
#include <QValidator>
#include <functional>
#include <utility>

class FiltroCaracteres : public QValidator {
public:
    using Permitido = std::function<bool(const QString&)>;
    FiltroCaracteres(Permitido permitido, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    Permitido m_permitido;
};
