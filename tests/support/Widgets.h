#pragma once
// Finding and driving the named controls of a window in the GUI tests.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <sstream>
#include <string>

namespace zv::test {

// The child named `name`; a failure when there is none.
template <typename T>
T* Child(const QWidget* w, const std::string& name) {
  T* c = w->findChild<T*>(QString::fromStdString(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

inline QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

inline void Select(const QWidget* w, const std::string& list, const QString& item) {
  QComboBox* box = Child<QComboBox>(w, list);
  ASSERT_GE(box->findText(item), 0) << item.toStdString();
  box->setCurrentIndex(box->findText(item));
}

inline void Click(const QWidget* w, const std::string& button) {
  QTest::mouseClick(Child<QAbstractButton>(w, button), Qt::LeftButton);
}

inline QString Text(const QWidget* w, const std::string& name) {
  return Child<QLineEdit>(w, name)->text();
}

// Sets "name=text|..." into the line edits of `w`.
inline void Fill(const QWidget* w, const std::string& fields) {
  std::istringstream in(fields);
  for (std::string kv; std::getline(in, kv, '|');)
    Child<QLineEdit>(w, kv.substr(0, kv.find('=')))
        ->setText(QString::fromStdString(kv.substr(kv.find('=') + 1)));
}

}  // namespace zv::test
