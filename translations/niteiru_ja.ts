<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>niteiru::BestOffsetsExport</name>
    <message>
        <source>There are no best offsets yet.</source>
        <translation>まだ最良の位置がありません。</translation>
    </message>
    <message>
        <source>Copy the best offsets</source>
        <translation>最良の位置をコピー</translation>
    </message>
    <message>
        <source>Save the best offsets…</source>
        <translation>最良の位置を保存…</translation>
    </message>
    <message>
        <source>Save the best offsets</source>
        <translation>最良の位置を保存</translation>
    </message>
</context>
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
    <message numerus="yes">
        <source>%n passes</source>
        <comment>smoothed</comment>
        <extracomment>How often a picture of the tool tip was smoothed.</extracomment>
        <translation>
            <numerusform>平滑化 %n 回</numerusform>
        </translation>
    </message>
    <message>
        <source>Template, tile %1, %2</source>
        <translation>テンプレート、タイル %1、%2</translation>
    </message>
</context>
<context>
    <name>niteiru::EveryTileChart</name>
    <message>
        <source>Tile %1</source>
        <translation>タイル %1</translation>
    </message>
</context>
<context>
    <name>niteiru::EveryTileTexts</name>
    <message>
        <source>Every tile across the passes</source>
        <translation>全タイルの平滑化回数ごとのスコア</translation>
    </message>
    <message>
        <source>Point at a line to see its tile and its scores.</source>
        <translation>線を指すと、そのタイルとスコアを表示します。</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <translation>%2で %1</translation>
    </message>
    <message numerus="yes">
        <source>scores of %n tiles against the template, tile %1, from no passes to %2</source>
        <translation>
            <numerusform>テンプレート、タイル %1 に対する %n 枚のタイルのスコア、0 回から %2 まで</numerusform>
        </translation>
    </message>
    <message>
        <source>tiles marked, %1</source>
        <translation>印のあるタイル、%1</translation>
    </message>
    <message>
        <source>%1 with %2, as now</source>
        <translation>%2で %1、今の設定</translation>
    </message>
    <message>
        <source>Tile %1, %2</source>
        <translation>タイル %1、%2</translation>
    </message>
    <message>
        <source>tiles marked at each pass count</source>
        <translation>平滑化回数ごとの印のあるタイルの数</translation>
    </message>
</context>
<context>
    <name>niteiru::EveryTileView</name>
    <message>
        <source>The last change failed. The chart shows what it showed before.</source>
        <translation>直前の変更は失敗しました。グラフは変更前の内容を表示しています。</translation>
    </message>
</context>
<context>
    <name>niteiru::FileDialogs</name>
    <message>
        <source>&quot;%1&quot; cannot be saved: %2</source>
        <extracomment>%1 is the file&apos;s name, %2 why it failed, as the system says it.</extracomment>
        <translation>「%1」を保存できません: %2</translation>
    </message>
</context>
<context>
    <name>niteiru::HiddenSums</name>
    <message>
        <source>Sum of absolute differences %1.</source>
        <translation>差の絶対値の総和 %1。</translation>
    </message>
    <message>
        <source>Sum of squared differences %1.</source>
        <translation>差の二乗の総和 %1。</translation>
    </message>
</context>
<context>
    <name>niteiru::LayoutTexts</name>
    <message>
        <source>The picture, 256 gray levels, 8 bits a pixel, 360 pixels wide and 480 high, cut into 108 numbered tiles of 40 by 40</source>
        <translation>原画像、256 階調、1 画素 8 ビット、幅 360 画素、高さ 480 画素、40 × 40 画素の 108 枚のタイルに番号を付けて分割</translation>
    </message>
    <message>
        <source>Meant as the template picture, the selected tile as it is compared</source>
        <translation>テンプレート画像のつもり</translation>
    </message>
    <message>
        <source>The list shows the picture cut into equal tiles</source>
        <translation>リストボックスには 原画像を均等分割したものを表示している</translation>
    </message>
    <message>
        <source>The tile you select is taken as the template</source>
        <translation>選択した分割画像をテンプレート画像とみなす</translation>
    </message>
    <message>
        <source>Every tile in the list is compared with this template, and the result is shown beside the tile</source>
        <translation>このテンプレート画像と リストボックスの全分割画像との比較結果をリストボックスの各分割画像の横に表示する</translation>
    </message>
    <message>
        <source>The result is a number from 0 to 1, the nearer to 1, the more alike</source>
        <translation>比較結果は 0..1 の実数値であらわし 1 に近いほど似ているものとする</translation>
    </message>
    <message>
        <source>The selected tile compared with itself should score 1, as the two are one picture</source>
        <translation>選択した画像の評価結果は 完全に一致する画像を比較していることになるので 1 になる(はず)</translation>
    </message>
    <message>
        <source>Number of smoothing passes</source>
        <translation>平滑化の回数</translation>
    </message>
    <message>
        <source>Apply to the picture, smooth every tile before it is compared</source>
        <translation>原画像に適用</translation>
    </message>
    <message>
        <source>Apply to the template, smooth the template before it is compared</source>
        <translation>テンプレートに適用</translation>
    </message>
</context>
<context>
    <name>niteiru::MatchCountChart</name>
    <message>
        <source>Matches against the threshold</source>
        <translation>しきい値ごとの一致の数</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>一致</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
</context>
<context>
    <name>niteiru::MatchesExport</name>
    <message>
        <source>There are no matches yet.</source>
        <translation>まだ一致がありません。</translation>
    </message>
    <message>
        <source>Copy the matches</source>
        <translation>一致をコピー</translation>
    </message>
    <message>
        <source>Save the matches…</source>
        <translation>一致を保存…</translation>
    </message>
    <message>
        <source>Save the matches</source>
        <translation>一致を保存</translation>
    </message>
</context>
<context>
    <name>niteiru::MatchesPanel</name>
    <message>
        <source>Matches, the best first</source>
        <translation>一致、最良から順に</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>順位</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>スコア</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>総和</translation>
    </message>
    <message>
        <source>Peak x</source>
        <translation>山の x</translation>
    </message>
    <message>
        <source>Peak y</source>
        <translation>山の y</translation>
    </message>
    <message>
        <source>Candidates dropped as near duplicates</source>
        <translation>ほぼ重複として外した候補</translation>
    </message>
    <message>
        <source>Dropped for</source>
        <translation>外した一致</translation>
    </message>
    <message>
        <source>Overlap</source>
        <translation>重なり</translation>
    </message>
    <message>
        <source>Measure in use</source>
        <translation>使う尺度</translation>
    </message>
    <message>
        <source>Threshold of a match</source>
        <translation>一致のしきい値</translation>
    </message>
    <message>
        <source>Most overlap of two matches, intersection over union</source>
        <translation>二つの一致の最大の重なり、共通部分と和集合の比</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>Most overlap</source>
        <translation>最大の重なり</translation>
    </message>
    <message>
        <source>Sub-pixel x, where the peak lies between offsets</source>
        <translation>サブピクセルの x、位置の間で山がある所</translation>
    </message>
    <message>
        <source>Sub-pixel y, where the peak lies between offsets</source>
        <translation>サブピクセルの y、位置の間で山がある所</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>一致</translation>
    </message>
    <message>
        <source>Dropped</source>
        <translation>外した候補</translation>
    </message>
    <message>
        <source>No match at %1 or more.</source>
        <translation>%1 以上の一致はありません。</translation>
    </message>
    <message>
        <source>1 match at %1 or more.</source>
        <translation>%1 以上の一致は 1 個です。</translation>
    </message>
    <message>
        <source>%1 matches at %2 or more.</source>
        <translation>%2 以上の一致は %1 個です。</translation>
    </message>
    <message>
        <source>Offset x %1, y %2</source>
        <translation>位置 x %1、y %2</translation>
    </message>
    <message>
        <source>%1 scores %2, below the threshold of %3</source>
        <translation>%1 のスコアは %2 で、しきい値 %3 より下です</translation>
    </message>
    <message>
        <source>%1 scores %2 and is match %3</source>
        <translation>%1 のスコアは %2 で、一致 %3 です</translation>
    </message>
    <message>
        <source>%1 scores %2 and is no match, match %3 at x %4, y %5 overlaps it by %6, more than %7</source>
        <translation>%1 のスコアは %2 で、一致ではありません、x %4、y %5 の一致 %3 と %6 重なり、%7 を超えます</translation>
    </message>
    <message>
        <source>A match scores at least the threshold, at first %1, and overlaps no better match by more than the most overlap, at first %2.</source>
        <translation>一致のスコアはしきい値以上で、より良い一致との重なりは最大の重なりを超えません。しきい値は最初 %1、最大の重なりは最初 %2 です。</translation>
    </message>
    <message>
        <source>Match %1</source>
        <translation>一致 %1</translation>
    </message>
    <message>
        <source>The count stays at %1 from a threshold of %2 to %3, a clear gap between the matches and the rest.</source>
        <translation>しきい値 %2 から %3 まで数は %1 のままで、一致とほかの間にはっきりした隔たりがあります。</translation>
    </message>
    <message>
        <source>The count has no clear gap.</source>
        <translation>数にはっきりした隔たりはありません。</translation>
    </message>
    <message>
        <source>The template and its matches</source>
        <translation>テンプレートとその一致</translation>
    </message>
</context>
<context>
    <name>niteiru::MeasureNames</name>
    <message>
        <source>Sum of absolute differences</source>
        <translation>差の絶対値の総和</translation>
    </message>
    <message>
        <source>Sum of squared differences</source>
        <translation>差の二乗の総和</translation>
    </message>
    <message>
        <source>Correlation</source>
        <translation>相関</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>絶対値</translation>
    </message>
    <message>
        <source>Squared</source>
        <translation>二乗</translation>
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
    <message>
        <source>score</source>
        <extracomment>The title of the plot&apos;s vertical axis.</extracomment>
        <translation>スコア</translation>
    </message>
    <message>
        <source>passes</source>
        <extracomment>The title of the plot&apos;s horizontal axis: the number of smoothing passes.</extracomment>
        <translation>平滑化の回数</translation>
    </message>
</context>
<context>
    <name>niteiru::PictureCommands</name>
    <message>
        <source>Open picture…</source>
        <translation>画像を開く…</translation>
    </message>
    <message>
        <source>Built-in picture</source>
        <translation>組み込みの画像</translation>
    </message>
    <message>
        <source>built-in picture</source>
        <translation>組み込みの画像</translation>
    </message>
    <message>
        <source>Open picture</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <extracomment>The window&apos;s own title, then the name of the picture&apos;s file.</extracomment>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>Fill the picture, cut at the centre</source>
        <translation>画面いっぱいに拡大縮小し、中央を切り出す</translation>
    </message>
    <message>
        <source>Show the whole picture</source>
        <translation>画像全体を表示する</translation>
    </message>
</context>
<context>
    <name>niteiru::PictureFile</name>
    <message>
        <source>&quot;%1&quot; cannot be opened: there is no such file.</source>
        <translation>「%1」を開けません。そのようなファイルはありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: it is a folder or cannot be read.</source>
        <translation>「%1」を開けません。フォルダーであるか、読み取ることができません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: the file is empty.</source>
        <translation>「%1」を開けません。ファイルが空です。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: it is not a picture in a format that can be read.</source>
        <translation>「%1」を開けません。読み取れる形式の画像ではありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: the picture is damaged or incomplete.</source>
        <translation>「%1」を開けません。画像が壊れているか、途中までしかありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: the picture is too large, as at most %2 pixels a side and %3 million pixels in all can be read.</source>
        <extracomment>%2 is the most pixels a side, %3 the most pixels in all, in millions.</extracomment>
        <translation>「%1」を開けません。画像が大きすぎます。読み取れるのは一辺 %2 ピクセル、全体で %3 百万ピクセルまでです。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: the picture is less than %2 pixels wide or high.</source>
        <extracomment>%2 is the fewest pixels a side, a tile&apos;s width.</extracomment>
        <translation>「%1」を開けません。画像の幅または高さが %2 ピクセル未満です。</translation>
    </message>
    <message>
        <source>%1, %2 × %3, shown pixel for pixel</source>
        <translation>%1、%2 × %3、画素をそのまま表示</translation>
    </message>
    <message>
        <source>%1, %2 × %3, scaled to %4 × %5 and cut at the centre</source>
        <extracomment>The file&apos;s name, its width and height, then the source picture&apos;s.</extracomment>
        <translation>%1、%2 × %3、%4 × %5 に拡大縮小して中央を切り出し</translation>
    </message>
    <message>
        <source>%1, %2 by %3 pixels, shown pixel for pixel</source>
        <extracomment>Read aloud by a screen reader: words, commas and full stops only.</extracomment>
        <translation>%1、幅 %2 高さ %3 ピクセル、画素をそのまま表示</translation>
    </message>
    <message>
        <source>%1, %2 by %3 pixels, scaled to %4 by %5 and cut at the centre</source>
        <extracomment>Read aloud by a screen reader: words, commas and full stops only.</extracomment>
        <translation>%1、幅 %2 高さ %3 ピクセル、幅 %4 高さ %5 に拡大縮小して中央を切り出し</translation>
    </message>
    <message>
        <source>Pictures</source>
        <extracomment>The file dialog&apos;s filter of the picture formats.</extracomment>
        <translation>画像</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: its symbolic links lead round in a loop.</source>
        <translation>「%1」を開けません。シンボリックリンクが循環しています。</translation>
    </message>
    <message>
        <source>%1, %2 × %3, scaled to lie inside %4 × %5, gray %6 around it</source>
        <extracomment>The file&apos;s name, its width and height, the source picture&apos;s, then the gray level around the picture.</extracomment>
        <translation>%1、%2 × %3、%4 × %5 の内側に収まるよう拡大縮小、周りは灰色 %6</translation>
    </message>
    <message>
        <source>%1, %2 by %3 pixels, scaled to lie inside %4 by %5, gray level %6 around it</source>
        <extracomment>Read aloud by a screen reader: words, commas and full stops only.</extracomment>
        <translation>%1、幅 %2 高さ %3 ピクセル、幅 %4 高さ %5 の内側に収まるよう拡大縮小、周りは灰色の階調 %6</translation>
    </message>
</context>
<context>
    <name>niteiru::PinnedView</name>
    <message>
        <source>The last change failed. This view shows what it showed before.</source>
        <translation>直前の変更は失敗しました。このビューは変更前の内容を表示しています。</translation>
    </message>
</context>
<context>
    <name>niteiru::PinnedViews</name>
    <message>
        <source>Every tile across the passes</source>
        <translation>全タイルの平滑化回数ごとのスコア</translation>
    </message>
    <message>
        <source>Pin the view of tile %1</source>
        <translation>タイル %1 のビューを固定</translation>
    </message>
    <message>
        <source>Pin the view of the template</source>
        <translation>テンプレートのビューを固定</translation>
    </message>
</context>
<context>
    <name>niteiru::PixelProbeText</name>
    <message>
        <source>Pixel at column %1, row %2.</source>
        <translation>列 %1、行 %2 の画素。</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>テンプレート</translation>
    </message>
    <message>
        <source>Before smoothing</source>
        <translation>平滑化の前</translation>
    </message>
    <message numerus="yes">
        <source>After %n passes</source>
        <translation>
            <numerusform>%n 回の平滑化の後</numerusform>
        </translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>タイル %1</translation>
    </message>
    <message>
        <source>%1, gray level %2, stored value %3.</source>
        <translation>%1、階調 %2、格納値 %3。</translation>
    </message>
    <message>
        <source>%1 not smoothed.</source>
        <translation>%1は平滑化なし。</translation>
    </message>
    <message>
        <source>%1, this pixel is on the outer ring, which no pass changes.</source>
        <translation>%1、この画素は外周にあり、平滑化で変わりません。</translation>
    </message>
    <message>
        <source>Difference %1, %2 percent of the sum %3.</source>
        <translation>差 %1、差の合計 %3 の %2 パーセント。</translation>
    </message>
    <message>
        <source>Difference %1, and the sum is 0.</source>
        <translation>差 %1、差の合計は 0。</translation>
    </message>
    <message>
        <source>Point at a pixel, or use the arrow keys.</source>
        <translation>画素を指すか、矢印キーを使ってください。</translation>
    </message>
    <message>
        <source>%1, stored values before its last pass.</source>
        <translation>%1、最後の平滑化の前の格納値。</translation>
    </message>
    <message>
        <source>%1, weighted %2.</source>
        <translation>%1、重み %2。</translation>
    </message>
    <message>
        <source>Weighted sum %1.</source>
        <translation>重み付きの和 %1。</translation>
    </message>
    <message>
        <source>Divided by %1 and cut toward zero, %2, gray level %3.</source>
        <translation>%1 で割って 0 の方向に切り捨てると %2、階調 %3。</translation>
    </message>
</context>
<context>
    <name>niteiru::RowTexts</name>
    <message>
        <source>no passes</source>
        <translation>0 回</translation>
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
    <message numerus="yes">
        <source>%n passes</source>
        <translation>
            <numerusform>%n 回</numerusform>
        </translation>
    </message>
    <message>
        <source>Tile %1, %2, marked.</source>
        <translation>タイル %1、%2、印あり。</translation>
    </message>
    <message>
        <source>Tile %1, %2.</source>
        <translation>タイル %1、%2。</translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreExport</name>
    <message>
        <source>There are no scores to give yet.</source>
        <translation>まだスコアがありません。</translation>
    </message>
    <message>
        <source>Copy scores</source>
        <translation>スコアをコピー</translation>
    </message>
    <message>
        <source>Save scores…</source>
        <translation>スコアを保存…</translation>
    </message>
    <message>
        <source>Save scores</source>
        <translation>スコアを保存</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreHistogramChart</name>
    <message>
        <source>Scores of all the tiles</source>
        <translation>全タイルのスコア</translation>
    </message>
    <message>
        <source>tiles</source>
        <extracomment>The title of the vertical axis of the scores&apos; spread: how many tiles.</extracomment>
        <translation>タイル数</translation>
    </message>
    <message>
        <source>score</source>
        <extracomment>The title of the horizontal axis of the scores&apos; spread.</extracomment>
        <translation>スコア</translation>
    </message>
    <message numerus="yes">
        <source>%n tiles from %1 to %2</source>
        <extracomment>One bar of the scores&apos; spread for assistive technology: %n tiles score from %1 up to %2.</extracomment>
        <translation>
            <numerusform>%1 から %2 まで %n 枚</numerusform>
        </translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Joins the bars of the scores&apos; spread for assistive technology.</extracomment>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreMap</name>
    <message>
        <source>Show scores on the picture</source>
        <translation>スコアを画像に重ねて表示</translation>
    </message>
    <message>
        <source>scores on the picture</source>
        <translation>画像上のスコア</translation>
    </message>
    <message>
        <source>tinted from %1 to %2</source>
        <extracomment>The range of scores that the tint&apos;s colours run over.</extracomment>
        <translation>色は %1 から %2 まで</translation>
    </message>
    <message>
        <source>Write the scores in the tiles</source>
        <translation>タイルにスコアを書き込む</translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreMapLegend</name>
    <message>
        <source>Tint by score</source>
        <translation>スコアの色</translation>
    </message>
    <message>
        <source>Tint by score, from %1 to %2</source>
        <translation>スコアの色、%1 から %2 まで</translation>
    </message>
</context>
<context>
    <name>niteiru::SearchPanel</name>
    <message>
        <source>%1, %2 offsets share the best.</source>
        <translation>%1 では %2 か所が最良で並んでいます。</translation>
    </message>
    <message>
        <source>Search the whole picture</source>
        <translation>画像全体を探す</translation>
    </message>
    <message>
        <source>Template brightness, gray levels</source>
        <translation>テンプレートの明るさ、階調</translation>
    </message>
    <message>
        <source>Best offsets of each measure</source>
        <translation>尺度ごとの最良の位置</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1、%2、%3</translation>
    </message>
    <message>
        <source>The last search failed.</source>
        <translation>直前の探索は失敗しました。</translation>
    </message>
    <message>
        <source>The own place of the template, x %1, y %2, has a sum of absolute differences of %3, so its score lies just below 1 and rounds to %4.</source>
        <translation>テンプレート自身の位置、x %1、y %2 の差の絶対値の総和は %3 なので、スコアは 1 をわずかに下回り、丸めると %4 になります。</translation>
    </message>
    <message>
        <source>The own place of the template, x %1, y %2, has a sum of absolute differences of %3 and scores %4.</source>
        <translation>テンプレート自身の位置、x %1、y %2 の差の絶対値の総和は %3 で、スコアは %4 です。</translation>
    </message>
    <message>
        <source>The picture is smoothed as one, so the pixels by the edge of the tile take in the tiles beside it, while the ring of the template is kept.</source>
        <translation>画像は 1 枚として平滑化されるので、タイルの縁の画素は隣のタイルと混ざりますが、テンプレートの外周は元のままです。</translation>
    </message>
    <message>
        <source>Picture noise, standard deviation in gray levels</source>
        <translation>画像のノイズの標準偏差、階調</translation>
    </message>
    <message>
        <source>The picture is smoothed as one, so the pixels by the edge of the place take in the picture around it, while the ring of the template is kept.</source>
        <translation>画像は 1 枚として平滑化されるので、その位置の縁の画素は周りの画像と混ざりますが、テンプレートの外周は元のままです。</translation>
    </message>
    <message>
        <source>Tolerance chart…</source>
        <translation>耐性のグラフ…</translation>
    </message>
</context>
<context>
    <name>niteiru::SearchProfileChart</name>
    <message>
        <source>Scores through the best offset</source>
        <translation>最良の位置を通るスコア</translation>
    </message>
    <message>
        <source>Through the best offset, x %1, y %2</source>
        <translation>最良の位置、x %1、y %2 を通って</translation>
    </message>
    <message>
        <source>along the row</source>
        <translation>横方向では</translation>
    </message>
    <message>
        <source>along the column</source>
        <translation>縦方向では</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2 pixels to either side the score is %3 with no pass and %4 with %n passes</source>
        <translation>
            <numerusform>%1、両側 %2 画素でのスコアは、平滑化なしで %3、%n 回で %4</numerusform>
        </translation>
    </message>
    <message>
        <source>Along the row</source>
        <translation>横方向</translation>
    </message>
    <message>
        <source>Along the column</source>
        <translation>縦方向</translation>
    </message>
    <message>
        <source>score</source>
        <extracomment>The title of a profile&apos;s vertical axis.</extracomment>
        <translation>スコア</translation>
    </message>
    <message>
        <source>offset from the best</source>
        <extracomment>The title of a profile&apos;s horizontal axis: how far an offset lies from the best.</extracomment>
        <translation>最良の位置からのずれ</translation>
    </message>
</context>
<context>
    <name>niteiru::SearchToolTip</name>
    <message>
        <source>Offset x %1, y %2</source>
        <translation>位置 x %1、y %2</translation>
    </message>
    <message>
        <source>%1, marked</source>
        <translation>%1、印あり</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>テンプレート</translation>
    </message>
    <message>
        <source>Picture there</source>
        <translation>その位置の画像</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差分</translation>
    </message>
    <message>
        <source>Sum of absolute differences %1</source>
        <translation>差の絶対値の総和 %1</translation>
    </message>
    <message>
        <source>Score %1</source>
        <translation>スコア %1</translation>
    </message>
</context>
<context>
    <name>niteiru::SearchView</name>
    <message>
        <source>Search the whole picture</source>
        <translation>画像全体を探す</translation>
    </message>
    <message>
        <source>search of the whole picture for tile %1</source>
        <translation>タイル %1 で画像全体を探索</translation>
    </message>
    <message>
        <source>tinted from %1 to %2</source>
        <translation>色は %1 から %2 まで</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1、y %2</translation>
    </message>
    <message>
        <source>%1 offsets score best at %2, among them %3</source>
        <translation>%1 か所が最良の %2 で、その中に %3</translation>
    </message>
    <message>
        <source>best at %1, scoring %2</source>
        <translation>最良は %1 で、スコア %2</translation>
    </message>
    <message>
        <source>Pin the view at x %1, y %2</source>
        <translation>x %1、y %2 のビューを固定</translation>
    </message>
    <message>
        <source>The search of the whole picture failed.</source>
        <translation>画像全体の探索は失敗しました。</translation>
    </message>
    <message>
        <source>search of the whole picture for the template at x %1, y %2, %3 by %4</source>
        <translation>x %1、y %2、幅 %3、高さ %4 のテンプレートで画像全体を探索</translation>
    </message>
    <message>
        <source>The template and its matches…</source>
        <translation>テンプレートとその一致…</translation>
    </message>
</context>
<context>
    <name>niteiru::SpokenText</name>
    <message>
        <source>%1.</source>
        <extracomment>A clause made a sentence.</extracomment>
        <translation>%1。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One sentence after another.</extracomment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>Items of a list before its last.</extracomment>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>The last item of a list.</extracomment>
        <translation>%1、%2</translation>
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
<context>
    <name>niteiru::TableTexts</name>
    <message>
        <source>template tile %1</source>
        <translation>テンプレートはタイル %1</translation>
    </message>
    <message>
        <source>%1 of %2 tiles marked</source>
        <translation>%2 枚中 %1 枚に印あり</translation>
    </message>
    <message>
        <source>best other tile %1 at %2</source>
        <extracomment>The tile other than the template&apos;s with the highest score.</extracomment>
        <translation>ほかで最も高いのはタイル %1 の %2</translation>
    </message>
    <message>
        <source>best other tiles %1 at %2</source>
        <extracomment>The tiles other than the template&apos;s that tie for the highest score.</extracomment>
        <translation>ほかで最も高いのはタイル %1 の %2</translation>
    </message>
    <message>
        <source>%1 more</source>
        <extracomment>The tiles of a list that are not named, such as &quot;75 more&quot;.</extracomment>
        <translation>ほか %1 枚</translation>
    </message>
</context>
<context>
    <name>niteiru::TemplateChoice</name>
    <message>
        <source>Use the selected tile</source>
        <translation>選択したタイルを使う</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Template x, in picture pixels</source>
        <translation>テンプレートの x、画像のピクセル</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>Template y, in picture pixels</source>
        <translation>テンプレートの y、画像のピクセル</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Template width, in picture pixels</source>
        <translation>テンプレートの幅、画像のピクセル</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Template height, in picture pixels</source>
        <translation>テンプレートの高さ、画像のピクセル</translation>
    </message>
    <message>
        <source>Template tile %1, x %2, y %3, %4 by %5.</source>
        <translation>テンプレートはタイル %1、x %2、y %3、幅 %4、高さ %5 です。</translation>
    </message>
    <message>
        <source>Template x %1, y %2, %3 by %4.</source>
        <translation>テンプレートは x %1、y %2、幅 %3、高さ %4 です。</translation>
    </message>
</context>
<context>
    <name>niteiru::TemplateDisturbanceBoxes</name>
    <message>
        <source>Template contrast, gain</source>
        <translation>テンプレートのコントラスト、倍率</translation>
    </message>
    <message>
        <source>Template rotation, degrees counterclockwise</source>
        <translation>テンプレートの回転、反時計回りの度</translation>
    </message>
    <message>
        <source>Template scale, times its size</source>
        <translation>テンプレートの拡大率、倍</translation>
    </message>
</context>
<context>
    <name>niteiru::TemplateToolTip</name>
    <message>
        <source>Press P to pin this view, or A to see every tile across the passes.</source>
        <translation>P キーでこのビューを固定、A キーで全タイルの平滑化回数ごとのスコアを表示。</translation>
    </message>
</context>
<context>
    <name>niteiru::TemplateView</name>
    <message>
        <source>Before smoothing</source>
        <translation>平滑化の前</translation>
    </message>
    <message>
        <source>%1, the outlined outer ring never smoothed</source>
        <translation>%1、枠で囲んだ外周は平滑化されない</translation>
    </message>
    <message>
        <source>Template, tile %1.</source>
        <translation>テンプレート、タイル %1。</translation>
    </message>
    <message numerus="yes">
        <source>After %n passes</source>
        <translation>
            <numerusform>平滑化 %n 回の後</numerusform>
        </translation>
    </message>
    <message>
        <source>Not smoothed</source>
        <translation>平滑化なし</translation>
    </message>
    <message>
        <source>the outlined ring of one pixel is never smoothed</source>
        <translation>枠で囲んだ外周 1 画素は平滑化されない</translation>
    </message>
</context>
<context>
    <name>niteiru::ToleranceChart</name>
    <message>
        <source>Score</source>
        <translation>スコア</translation>
    </message>
    <message>
        <source>Own place</source>
        <translation>本来の位置</translation>
    </message>
    <message>
        <source>Best elsewhere</source>
        <translation>ほかの最良</translation>
    </message>
</context>
<context>
    <name>niteiru::ToleranceExport</name>
    <message>
        <source>There is no tolerance chart yet.</source>
        <translation>耐性のグラフはまだありません。</translation>
    </message>
    <message>
        <source>Save the chart</source>
        <translation>グラフを保存</translation>
    </message>
    <message>
        <source>Save the curves</source>
        <translation>曲線を保存</translation>
    </message>
</context>
<context>
    <name>niteiru::ToleranceTexts</name>
    <message>
        <source>Template contrast</source>
        <translation>テンプレートのコントラスト</translation>
    </message>
    <message>
        <source>Template rotation</source>
        <translation>テンプレートの回転</translation>
    </message>
    <message>
        <source>Template scale</source>
        <translation>テンプレートの拡大率</translation>
    </message>
    <message>
        <source>Template brightness</source>
        <translation>テンプレートの明るさ</translation>
    </message>
    <message>
        <source>Picture noise</source>
        <translation>画像のノイズ</translation>
    </message>
    <message>
        <source>Template contrast, gain</source>
        <translation>テンプレートのコントラスト、倍率</translation>
    </message>
    <message>
        <source>Template rotation, degrees</source>
        <translation>テンプレートの回転、度</translation>
    </message>
    <message>
        <source>Template scale, times</source>
        <translation>テンプレートの拡大率、倍</translation>
    </message>
    <message>
        <source>Template brightness, gray levels</source>
        <translation>テンプレートの明るさ、階調</translation>
    </message>
    <message>
        <source>Picture noise, gray levels</source>
        <translation>画像のノイズ、階調</translation>
    </message>
    <message>
        <source>minus %1</source>
        <translation>マイナス%1</translation>
    </message>
    <message>
        <source>a gain of %1</source>
        <translation>倍率%1</translation>
    </message>
    <message>
        <source>%1 degrees</source>
        <translation>%1度</translation>
    </message>
    <message>
        <source>%1 times the size</source>
        <translation>%1倍の大きさ</translation>
    </message>
    <message>
        <source>%1 gray levels</source>
        <translation>%1階調</translation>
    </message>
    <message>
        <source>The sum of absolute differences</source>
        <translation>差の絶対値の和</translation>
    </message>
    <message>
        <source>The sum of squared differences</source>
        <translation>差の二乗の和</translation>
    </message>
    <message>
        <source>The correlation</source>
        <translation>相関</translation>
    </message>
    <message>
        <source>%1 does not keep the place at the setting now, %2.</source>
        <translation>%1は、いまの設定%2で本来の位置を保てません。</translation>
    </message>
    <message>
        <source>%1 keeps the place over the whole sweep, from %2 to %3.</source>
        <translation>%1は、%2から%3まで、掃引の全域で本来の位置を保ちます。</translation>
    </message>
    <message>
        <source>only at %1</source>
        <translation>%1のときだけ</translation>
    </message>
    <message>
        <source>from %1 to %2</source>
        <translation>%1から%2まで</translation>
    </message>
    <message>
        <source>%1 keeps the place %2, and loses it at %3 and at %4.</source>
        <translation>%1は、%2本来の位置を保ち、%3と%4で失います。</translation>
    </message>
    <message>
        <source>%1 keeps the place %2, and loses it at %3.</source>
        <translation>%1は、%2本来の位置を保ち、%3で失います。</translation>
    </message>
</context>
<context>
    <name>niteiru::ToleranceWindow</name>
    <message>
        <source>Copy the chart</source>
        <translation>グラフをコピー</translation>
    </message>
    <message>
        <source>Save the chart…</source>
        <translation>グラフを保存…</translation>
    </message>
    <message>
        <source>Save the curves…</source>
        <translation>曲線を保存…</translation>
    </message>
    <message>
        <source>Tolerance of the measures</source>
        <translation>尺度の耐性</translation>
    </message>
    <message>
        <source>Disturbance swept</source>
        <translation>掃引する乱れ</translation>
    </message>
    <message>
        <source>Progress of the sweep</source>
        <translation>掃引の進み具合</translation>
    </message>
    <message>
        <source>Tolerance chart</source>
        <translation>耐性のグラフ</translation>
    </message>
    <message>
        <source>%1 swept from %2 to %3, the setting now at %4.</source>
        <translation>%1を%2から%3まで掃引、いまの設定は%4。</translation>
    </message>
    <message>
        <source>Sweep from</source>
        <translation>掃引の始まり</translation>
    </message>
    <message>
        <source>Sweep to</source>
        <translation>掃引の終わり</translation>
    </message>
    <message>
        <source>to</source>
        <translation>から</translation>
    </message>
    <message>
        <source>Swept from</source>
        <translation>掃引する範囲</translation>
    </message>
</context>
<context>
    <name>niteiru::ViewPictures</name>
    <message>
        <source>The picture cannot be made: %1</source>
        <translation>画像を作れません: %1</translation>
    </message>
    <message>
        <source>View of tile %1</source>
        <translation>タイル %1 のビュー</translation>
    </message>
    <message>
        <source>The view of tile %1 cannot be made.</source>
        <translation>タイル %1 のビューを作れません。</translation>
    </message>
    <message>
        <source>View of the template</source>
        <translation>テンプレートのビュー</translation>
    </message>
    <message>
        <source>The view of the template cannot be made.</source>
        <translation>テンプレートのビューを作れません。</translation>
    </message>
    <message>
        <source>Copy picture</source>
        <translation>画像をコピー</translation>
    </message>
    <message>
        <source>Copy picture at twice the size</source>
        <translation>2 倍の大きさで画像をコピー</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>画像を保存…</translation>
    </message>
    <message>
        <source>Save picture at twice the size…</source>
        <translation>2 倍の大きさで画像を保存…</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
</context>
<context>
    <name>niteiru::ViewToolTip</name>
    <message>
        <source>Press P to pin this view.</source>
        <translation>P キーでこのビューを固定。</translation>
    </message>
    <message>
        <source>Click this view to pin it.</source>
        <translation>クリックでこのビューを固定。</translation>
    </message>
</context>
</TS>
