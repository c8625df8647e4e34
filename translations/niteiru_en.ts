<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>niteiru::DifferenceView</name>
    <message numerus="yes">
        <source>%n passes</source>
        <comment>smoothed</comment>
        <translation>
            <numerusform>%n pass</numerusform>
            <numerusform>%n passes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::RowTexts</name>
    <message numerus="yes">
        <source>%n passes</source>
        <translation>
            <numerusform>%n pass</numerusform>
            <numerusform>%n passes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::SearchProfileChart</name>
    <message numerus="yes">
        <source>%1, %2 pixels to either side the score is %3 with no pass and %4 with %n passes</source>
        <translation>
            <numerusform>%1, %2 pixels to either side the score is %3 with no pass and %4 with %n pass</numerusform>
            <numerusform>%1, %2 pixels to either side the score is %3 with no pass and %4 with %n passes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::ScoreHistogramChart</name>
    <message numerus="yes">
        <source>%n tiles from %1 to %2</source>
        <translation>
            <numerusform>%n tile from %1 to %2</numerusform>
            <numerusform>%n tiles from %1 to %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::TemplateView</name>
    <message numerus="yes">
        <source>After %n passes</source>
        <translation>
            <numerusform>After %n pass</numerusform>
            <numerusform>After %n passes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::EveryTileTexts</name>
    <message numerus="yes">
        <source>scores of %n tiles against the template, tile %1, from no passes to %2</source>
        <translation>
            <numerusform>scores of %n tile against the template, tile %1, from no passes to %2</numerusform>
            <numerusform>scores of %n tiles against the template, tile %1, from no passes to %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>niteiru::PixelProbeText</name>
    <message numerus="yes">
        <source>After %n passes</source>
        <translation>
            <numerusform>After %n pass</numerusform>
            <numerusform>After %n passes</numerusform>
        </translation>
    </message>
</context>
</TS>
