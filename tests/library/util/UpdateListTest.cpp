/*
 * Checks a list of database update steps, each with a title, a version and lines of SQL. A step's
 * number is its position plus one and does not belong to its contents, so disabling a step or
 * copying another over it leaves the numbering alone. The list itself is a QObject that its owner
 * frees.
 */
#include "library/util/UpdateList.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(UpdateList, NumbersItemsByPosition) {
    TQKUpdateList list;
    EXPECT_EQ(list.List().Count(), 0);
    list.List().Add("Cria a tabela cidade", "2.0.13", "CREATE TABLE cidade (codigo integer primary key)");
    list.List().Add("Cria a tabela pais", "2.0.13", "CREATE TABLE pais (codigo integer)");
    // This reference is read again after a fourth item is added, so growing the list must not move
    // the items already in it.
    TQKUpdateItem& third = list.List().Add();
    EXPECT_EQ(list.List().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.List()[i].ID(), i + 1);
    EXPECT_EQ(list.List().Add().ID(), 4);

    // A fresh item is a disabled global update with no SQL, shown under the default title.
    EXPECT_FALSE(third.Enabled());
    EXPECT_EQ(third.Tipo(), TQKUpdateTipo::upGlobal);
    EXPECT_TRUE(third.SQL().isEmpty());
    EXPECT_EQ(third.GetDisplayName(), QString::fromUtf8("Nova Atualização"));
    EXPECT_EQ(list.List()[0].GetDisplayName(), "Cria a tabela cidade");
    EXPECT_TRUE(list.List()[0].Enabled());
    EXPECT_EQ(list.List()[0].Versao(), "2.0.13");
}

TEST(UpdateList, DisabledItemsKeepTheirNumbers) {
    TQKUpdateList list;
    for (int i = 0; i < 5; ++i)
        list.List().Add(QString("passo %1").arg(i + 1), "1.0", "SELECT 1");
    // Index 1 holds number 2. That number is missing from the enabled ones but is not given out
    // again: the step added next gets 6.
    list.List()[1].setEnabled(false);
    list.List().Add("depois", "1.1", "SELECT 2");
    QList<int> enabled;
    for (int i = 0; i < list.List().Count(); ++i)
        if (list.List()[i].Enabled())
            enabled.append(list.List()[i].ID());
    EXPECT_EQ(enabled, (QList<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(list.List()[1].ID(), 2);
}

TEST(UpdateList, SqlLinesAreTheItemsOwnCopy) {
    TQKUpdateList list;
    TQKUpdateItem& item = list.List().Add();
    QStringList lines{"ALTER TABLE pedido", "ADD COLUMN obs text"};
    item.setSQL(lines);
    // Changing the caller's list afterwards must not reach the item.
    lines[0] = "DROP TABLE pedido";
    EXPECT_EQ(item.SQLText(), "ALTER TABLE pedido\nADD COLUMN obs text");
    // Both kinds of line break split the text, and the one at the end adds no empty line.
    item.setSQLText("CREATE TABLE a (x int);\r\nCREATE INDEX i ON a (x);\n");
    EXPECT_EQ(item.SQL(), (QStringList{"CREATE TABLE a (x int);", "CREATE INDEX i ON a (x);"}));

    // Writing an item over another copies its contents but never its number.
    list.List().Add("outro", "3.0", "SELECT 3");
    list.List().SetItem(0, list.List()[1]);
    EXPECT_EQ(list.List()[0].Titulo(), "outro");
    EXPECT_EQ(list.List()[0].ID(), 1);
}

TEST(UpdateList, TheOwnerFreesTheList) {
    auto owner = std::make_unique<QObject>();
    // A QPointer turns null when its object is destroyed, which makes the deletion by the owner
    // visible.
    QPointer<TQKUpdateList> list = new TQKUpdateList(owner.get());
    list->List().Add("a", "1", "SELECT 1");
    owner.reset();
    EXPECT_TRUE(list.isNull());
}
