<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>niteiru::DifferenceView</name>
    <message>
        <source>Difference</source>
        <translation>差分</translation>
    </message>
    <message>
        <source>not smoothed</source>
        <translation>平滑化なし</translation>
    </message>
    <message>
        <source>1 pass</source>
        <extracomment>How often a picture of the tool tip was smoothed.</extracomment>
        <translation>平滑化 1 回</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>平滑化 %1 回</translation>
    </message>
    <message>
        <source>Template: tile %1, %2</source>
        <translation>テンプレート: タイル %1、%2</translation>
    </message>
    <message>
        <source>Tile %1, %2</source>
        <translation>タイル %1、%2</translation>
    </message>
    <message>
        <source>Difference × %1</source>
        <extracomment>The difference stretched so that its largest value shows black; %1 is the factor.</extracomment>
        <translation>差分 × %1</translation>
    </message>
    <message>
        <source>Difference stretched %1 times</source>
        <translation>差分を %1 倍に強調</translation>
    </message>
    <message>
        <source>No difference</source>
        <translation>差なし</translation>
    </message>
</context>
<context>
    <name>niteiru::PassScoresPlot</name>
    <message>
        <source>Score by number of passes</source>
        <translation>平滑化の回数によるスコア</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One point of the plot: a number of passes, then the score.</extracomment>
        <translation>%1で %2</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the points of the plot for assistive technology.</extracomment>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>niteiru::RowTexts</name>
    <message>
        <source>; </source>
        <extracomment>Joins the facts of a list row&apos;s description.</extracomment>
        <translation>。</translation>
    </message>
    <message>
        <source>no passes</source>
        <translation>0 回</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 回</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 回</translation>
    </message>
    <message>
        <source>Tile %1: %2, marked</source>
        <translation>タイル %1、%2、印あり</translation>
    </message>
    <message>
        <source>Tile %1: %2</source>
        <translation>タイル %1、%2</translation>
    </message>
    <message>
        <source>%1 under the limit of %2</source>
        <translation>上限 %2 より %1 少ない</translation>
    </message>
    <message>
        <source>%1 over the limit of %2</source>
        <translation>上限 %2 より %1 多い</translation>
    </message>
    <message>
        <source>exactly at the limit of %1</source>
        <translation>上限 %1 ちょうど</translation>
    </message>
    <message>
        <source>the same at every pass count, as neither side is smoothed</source>
        <translation>どちらも平滑化しないので、回数によらず同じ</translation>
    </message>
    <message>
        <source>%1 with no passes, %2 with %3</source>
        <extracomment>The score with no smoothing passes, then with the most, such as &quot;20 passes&quot;.</extracomment>
        <translation>0 回で %1、%3で %2</translation>
    </message>
    <message>
        <source>gains the mark at %1</source>
        <translation>%1で印が付く</translation>
    </message>
    <message>
        <source>loses the mark at %1</source>
        <translation>%1で印が消える</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the pass counts where a row gains or loses the mark.</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>marked at every pass count</source>
        <translation>どの回数でも印あり</translation>
    </message>
    <message>
        <source>not marked at any pass count</source>
        <translation>どの回数でも印なし</translation>
    </message>
    <message>
        <source>Sum of absolute differences %1</source>
        <translation>差の絶対値の総和 %1</translation>
    </message>
    <message>
        <source>mean difference %1 gray levels per pixel</source>
        <translation>1 画素あたりの平均の差 %1 階調</translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreMap</name>
    <message>
        <source>Show scores on the picture</source>
        <translation>スコアを画像に重ねて表示</translation>
    </message>
    <message>
        <source>Scores on the picture: template tile %1; %2 of %3 tiles marked</source>
        <translation>画像上のスコア: テンプレートはタイル %1。%3 枚中 %2 枚に印あり</translation>
    </message>
    <message>
        <source>; best other tile %1 at %2</source>
        <extracomment>The tile other than the template&apos;s with the highest score.</extracomment>
        <translation>。ほかで最も高いのはタイル %1 の %2</translation>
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
