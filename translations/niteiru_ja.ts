<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>niteiru::DifferenceView</name>
    <message>
        <source>Template</source>
        <translation>テンプレート</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>タイル %1</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差分</translation>
    </message>
</context>
<context>
    <name>niteiru::PictureToolTip</name>
    <message>
        <source>; </source>
        <extracomment>Joins the lines of a tool tip for assistive technology.</extracomment>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>niteiru::RowTexts</name>
    <message>
        <source>%1 under the limit for “#” (%2)</source>
        <translation>「#」が付く上限 (%2) より %1 少ない</translation>
    </message>
    <message>
        <source>%1 over the limit for “#” (%2)</source>
        <translation>「#」が付く上限 (%2) より %1 多い</translation>
    </message>
    <message>
        <source>Exactly at the limit for “#” (%1)</source>
        <translation>「#」が付く上限 (%1) ちょうど</translation>
    </message>
    <message>
        <source>Result: %1</source>
        <translation>結果: %1</translation>
    </message>
    <message>
        <source>Sum of absolute differences (SAD): %1</source>
        <translation>差の絶対値の総和 (SAD): %1</translation>
    </message>
    <message>
        <source>Mean difference: %1 gray levels per pixel</source>
        <translation>1 画素あたりの平均の差: %1 階調</translation>
    </message>
    <message>
        <source>; </source>
        <extracomment>Joins the facts of a list row&apos;s description.</extracomment>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>niteiru::TUpDown</name>
    <message>
        <source>Up</source>
        <translation>増やす</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>減らす</translation>
    </message>
</context>
</TS>
